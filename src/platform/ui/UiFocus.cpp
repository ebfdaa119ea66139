/*
 * Moves a button focus by named actions, working from the elements UiSystem has laid out. Each
 * step rebuilds the candidates, looks for the remembered object among them, then moves, submits
 * and draws the frame round it. Between frames the focus is an object handle plus its last centre,
 * so a button that vanishes still leaves a place to start from.
 */
#include "platform/ui/UiFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/render/Gui.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace dh {

namespace {

const bool registered = World::registerSystem(typeid(UiFocus), [] { return std::make_unique<UiFocus>(); });

Vec2 centreOf(const UiRect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

} // namespace

SceneObject* UiFocus::focused() const { return showing_ ? focus_.get() : nullptr; }

// The last centre is kept, so focus in the next scene starts at the button nearest the old place.
void UiFocus::sceneUnloaded(World&) { focus_ = {}; }

void UiFocus::step(World& world) {
    Input& in = world.input();
    if (in.primaryDown()) showing_ = false;
    const Vec2 directions[] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    const char* names[] = {Up, Down, Left, Right};
    std::optional<Vec2> move;
    // With several pressed in one frame the last in the table wins: Up and Right together move
    // right.
    for (int i = 0; i < 4; ++i)
        if (in.pressed(names[i])) move = directions[i];
    if (!showing_ && !move) return;

    UiSystem* ui = world.system<UiSystem>();
    if (!ui) return;
    std::vector<Candidate> candidates;
    for (const UiSystem::Element& e : ui->elements()) {
        if (e.worldSpace || !e.button || !e.button->pressable()) continue;
        candidates.push_back({e.button, e.rect});
    }
    const auto current = std::find_if(candidates.begin(), candidates.end(),
                                      [this](const Candidate& c) { return c.button->object() == focus_.get(); });
    const Candidate* focus = current == candidates.end() ? nullptr : &*current;
    // The first press only shows where the focus is.
    if (!showing_) move.reset();
    if (!focus && !candidates.empty()) {
        // A new screen: start from the button nearest to where the focus was (reading order on
        // the first screen).
        const Vec2 from = lastCentre_;
        focus = &*std::min_element(candidates.begin(), candidates.end(), [&](const Candidate& a, const Candidate& b) {
            return glm::length(centreOf(a.rect) - from) < glm::length(centreOf(b.rect) - from);
        });
    } else if (focus && move) {
        const Vec2 from = centreOf(focus->rect);
        const Candidate* best = nullptr;
        float bestScore = std::numeric_limits<float>::max();
        for (const Candidate& c : candidates) {
            const Vec2 offset = centreOf(c.rect) - from;
            const float along = glm::dot(offset, *move);
            // Only buttons at least one pixel ahead count, which drops those level with the focus
            // or behind it.
            if (&c == focus || along < 1) continue;
            // Straight ahead beats a nearer button off to the side.
            const float score = along + 2 * std::abs(offset.x * move->y - offset.y * move->x);
            // Moving right, a level button 100 ahead scores 100; one 60 ahead and 30 down scores
            // 60 + 2 * 30 = 120 and loses.
            if (score < bestScore) {
                bestScore = score;
                best = &c;
            }
        }
        // Right and down scroll by -1, left and up by 1. scrollAt refills UiSystem's elements, but
        // the candidates hold copies of the rectangles, so focus stays valid.
        if (best)
            focus = best;
        else
            ui->scrollAt(world, from, -(move->x + move->y)); // past the end of a list: scroll it on
    }
    showing_ = true;
    if (!focus) return;
    focus_ = Ref<SceneObject>(focus->button->object());
    lastCentre_ = centreOf(focus->rect);
    if (in.pressed(Submit)) focus->button->click();

    const float grow = 4;
    Gui::box({focus->rect.x - grow, focus->rect.y - grow, focus->rect.width + 2 * grow, focus->rect.height + 2 * grow},
             Colour{1.0f, 0.82f, 0.2f, 1.0f}, 12, 3);
}

} // namespace dh
