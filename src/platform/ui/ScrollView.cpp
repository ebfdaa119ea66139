/*
 * Moves a content object inside a viewport by drag, wheel or coasting. All three go through
 * moveBy(), which turns screen pixels into a local position and limits it to the ends. Drags also
 * measure a speed, which onFrame() spends after release until it fades or an end is hit.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/World.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"

namespace dh {

namespace {
constexpr float kStopSpeed = 1.0f; // pixels a second below which coasting ends
// How much of the newest drag step the measured speed takes, so a flick's last moves count most.
constexpr float kSpeedBlend = 0.5f;
} // namespace

// Local y runs up and screen y down, hence the sign change.
Vec2 ScrollView::scrolled() const {
    if (!content) return Vec2(0.0f);
    return Vec2(content->localPosition().x, -content->localPosition().y) - rest_;
}

void ScrollView::grab() {
    dragging_ = true;
    velocity_ = Vec2(0.0f);
}

void ScrollView::release() {
    dragging_ = false;
    if (!inertia) velocity_ = Vec2(0.0f);
}

// The speed is a running blend: steps of 10 pixels in 1/60 second are 600 a second, so from rest
// it reads 300, then 450. Hitting an end clears it, and a frame of zero length leaves it alone.
void ScrollView::dragBy(Vec2 pixels) {
    const float dt = world().deltaTime();
    const bool free = moveBy(pixels);
    if (!free)
        velocity_ = Vec2(0.0f);
    else if (dt > 0)
        velocity_ = velocity_ * (1.0f - kSpeedBlend) + pixels / dt * kSpeedBlend;
}

void ScrollView::scrollBy(float notches) {
    auto* ui = world().system<UiSystem>();
    const auto node = ui ? UiLayout::nodeOf(*object(), ui->screenSize()) : std::nullopt;
    // Turns the wheel step from reference into screen pixels: 60 at 1.5 pixels per unit moves 90.
    const Vec2 unit = node ? node->unit : Vec2(1.0f);
    velocity_ = Vec2(0.0f);
    // Wheel up shows what lies before: left in a row, up in a column.
    moveBy(Vec2(horizontal ? notches * wheelStep * unit.x : 0, vertical ? notches * wheelStep * unit.y : 0));
}

bool ScrollView::moveBy(Vec2 pixels) {
    auto* ui = world().system<UiSystem>();
    if (!content || !ui) return false;
    // The rest position is taken once, at the first move, and must be set before scrolled() is
    // used below.
    if (!restKnown_) {
        rest_ = Vec2(content->localPosition().x, -content->localPosition().y);
        restKnown_ = true;
    }
    const auto view = UiLayout::nodeOf(*object(), ui->screenSize());
    const auto box = UiLayout::nodeOf(*content, ui->screenSize());
    if (!view || !box) return false;
    // Kept above zero because the result is divided by it further down.
    const Vec2 unit = glm::max(view->unit, Vec2(1e-6f));
    // Content edges at rest, in screen pixels, and how far it may move left/up from there.
    const Vec2 now = scrolled() * unit;
    const Vec2 restMin = box->rect.position() - now;
    const Vec2 restMax = restMin + box->rect.size();
    const Vec2 viewMin = view->rect.position();
    const Vec2 viewMax = viewMin + view->rect.size();
    const Vec2 margin = restMin - viewMin;
    // Example at unit 1: a view from 0 to 400 and content from 10 to 1000 at rest give a margin of
    // 10 and a reach of 1000 - 390 = 610. Fully scrolled, the content ends at 390, again 10 short
    // of the edge. Content that already fits has reach 0 and stays put.
    const Vec2 reach = glm::max(restMax - (viewMax - margin), Vec2(0.0f));
    Vec2 wanted = now + Vec2(horizontal ? pixels.x : 0, vertical ? pixels.y : 0);
    const Vec2 clamped = glm::clamp(wanted, -reach, Vec2(0.0f));
    const Vec2 local = clamped / unit + rest_;
    content->setLocalPosition(Vec3(local.x, -local.y, content->localPosition().z));
    // Clamping returns the value unchanged when it is in range, so an exact comparison tells
    // whether an end was hit.
    return clamped == wanted;
}

void ScrollView::onFrame() {
    if (dragging_ || !inertia) return;
    if (glm::length(velocity_) < kStopSpeed) {
        velocity_ = Vec2(0.0f);
        return;
    }
    const float dt = world().deltaTime();
    // The decay is raised to the frame time, so it does not depend on the frame rate: at 0.135, a
    // speed of 600 is 81 after one second, however many frames that took.
    if (!moveBy(velocity_ * dt))
        velocity_ = Vec2(0.0f);
    else
        velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
}

std::string ScrollView::validate() const {
    if (content.empty() || !content) return "content: needs the object that scrolls";
    if (content->parent() != object()) return "content: must be a child of the scroll view";
    if (!(decelerationRate >= 0 && decelerationRate <= 1)) return "decelerationRate: expected 0 to 1";
    return {};
}

DH_REGISTER(ScrollView) {
    t.field("content", &ScrollView::content)
        .field("horizontal", &ScrollView::horizontal)
        .field("vertical", &ScrollView::vertical)
        .field("inertia", &ScrollView::inertia)
        .field("decelerationRate", &ScrollView::decelerationRate)
        .field("wheelStep", &ScrollView::wheelStep);
}

} // namespace dh
