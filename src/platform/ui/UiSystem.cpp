#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DragScroll.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextLabel.h"

namespace dh {

namespace {
UiRect intersect(const UiRect& a, const UiRect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

const bool registered = World::registerSystem(typeid(UiSystem), [] { return std::make_unique<UiSystem>(); });
} // namespace

void UiSystem::setScreenSize(Vec2 pixels) {
    if (std::isfinite(pixels.x) && std::isfinite(pixels.y)) screen_ = glm::max(pixels, Vec2(1.0f));
}

void UiSystem::addCanvas(Canvas& canvas) {
    canvases_.emplace_back(&canvas);
}

void UiSystem::walk(SceneObject& object, const UiLayout::Node& node, const std::optional<UiRect>& clip) {
    const auto* image = object.get<Image>();
    const auto* label = object.get<TextLabel>();
    auto* button = object.get<Button>();
    auto* drag = object.get<DragScroll>();
    if (image && !image->enabled()) image = nullptr;
    if (label && !label->enabled()) label = nullptr;
    if (image || label || button || drag)
        elements_.push_back({&object, node.rect, node.unit.y, node.canvas, node.canvas->worldSpace, image,
                             label, button, drag, clip});
    std::optional<UiRect> inner = clip;
    if (const auto* view = object.get<ScrollView>(); view && view->enabled() && !node.canvas->worldSpace)
        inner = clip ? intersect(*clip, node.rect) : node.rect;
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        SceneObject& child = *object.child(i);
        if (!child.activeInHierarchy()) continue;
        if (const auto* nested = child.get<Canvas>(); nested && !nested->enabled()) continue;
        walk(child, UiLayout::childNode(node, child), inner);
    }
}

const std::vector<UiSystem::Element>& UiSystem::layout(World&) {
    elements_.clear();
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return c.gone(); });
    std::vector<Canvas*> roots;
    for (const Ref<Canvas>& c : canvases_)
        if (c->isActiveAndEnabled() && UiLayout::rootCanvasOf(*c->object()) == c.get())
            roots.push_back(c.get());
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (Canvas* c : roots)
        walk(*c->object(), UiLayout::canvasNode(*c, screen_), std::nullopt);
    return elements_;
}

std::optional<UiRect> UiSystem::screenRect(const SceneObject& object) const {
    auto node = UiLayout::nodeOf(object, screen_);
    if (!node || node->canvas->worldSpace) return std::nullopt;
    return node->rect;
}

const UiSystem::Element* UiSystem::topmost(Vec2 point, bool dragOnly) const {
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        const Element& e = *it;
        if (e.worldSpace || !e.rect.contains(point) || (e.clip && !e.clip->contains(point))) continue;
        const bool pressable = e.button && e.button->pressable() && !dragOnly;
        if (pressable || (e.drag && e.drag->isActiveAndEnabled())) return &e;
        if (e.image && e.image->blocksTouches) return nullptr;
    }
    return nullptr;
}

SceneObject* UiSystem::hitTest(Vec2 point) const {
    const Element* e = topmost(point, false);
    return e ? e->object : nullptr;
}

bool UiSystem::press(Vec2 point, int touch) {
    const Element* e = topmost(point, false);
    if (!e) return false;
    // Both may change the tree; destruction waits for the end of the frame, but hold on by handle.
    Ref<Button> button(e->button);
    Ref<DragScroll> drag(e->drag);
    if (drag && drag->isActiveAndEnabled()) {
        drag->press(point);
        // Without a touch to follow (pressAt) the press is a tap at once.
        if (touch < 0) {
            drag->release();
        } else {
            held_.push_back({touch, drag, point, point, button});
            if (button) return true;
        }
    }
    if (button) button->click();
    return true;
}

void UiSystem::letGo(Held& held) {
    if (held.drag) held.drag->release();
    if (!held.dragged && held.tap) held.tap->click();
}

bool UiSystem::pressAt(World& world, Vec2 point) {
    layout(world);
    return press(point, -1);
}

bool UiSystem::scrollAt(World& world, Vec2 point, float amount) {
    layout(world);
    const Element* e = topmost(point, true);
    if (!e || !e->drag) return false;
    e->drag->scroll(amount);
    return true;
}

void UiSystem::step(World& world) {
    layout(world);
    const Input& in = world.input();
    bool changed = false;
    for (int i = 0; i < in.touchCount(); ++i) {
        const Touch& t = in.touch(i);
        auto held = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.touch == t.id; });
        if (t.phase == Touch::Phase::Began) {
            // A press may show or hide widgets; the next touch sees the new layout.
            if (changed) layout(world);
            changed = press(t.position, t.id) || changed;
        } else if (held != held_.end() && t.position != held->last) {
            const Vec2 delta = t.position - held->last;
            held->last = t.position;
            if (glm::length(t.position - held->start) > tapSlop) held->dragged = true;
            if (held->drag) held->drag->drag(delta);
        }
    }
    // Touches that lifted let go (a tap presses its button); those that went away only let go.
    std::vector<Held> done;
    std::erase_if(held_, [&](Held& h) {
        bool lifted = false, present = false;
        for (int i = 0; i < in.touchCount(); ++i)
            if (in.touch(i).id == h.touch) {
                present = true;
                lifted = in.touch(i).phase == Touch::Phase::Ended;
            }
        if (present && !lifted && !h.drag.gone()) return false;
        if (!lifted) h.dragged = true;
        done.push_back(h);
        return true;
    });
    // Clicks may change the tree and the held list; they run once the list is settled.
    for (Held& h : done) letGo(h);
}

void UiSystem::sceneUnloaded(World&) {
    elements_.clear();
    held_.clear();
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return c.gone(); });
}

} // namespace dh
