#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DragScroll.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace dh {

namespace {
const bool registered = World::registerSystem(typeid(UiSystem), [] { return std::make_unique<UiSystem>(); });
} // namespace

void UiSystem::setScreenSize(Vec2 pixels) {
    if (std::isfinite(pixels.x) && std::isfinite(pixels.y)) screen_ = glm::max(pixels, Vec2(1.0f));
}

void UiSystem::addCanvas(Canvas& canvas) {
    canvases_.emplace_back(&canvas);
}

void UiSystem::walk(SceneObject& object, const UiLayout::Node& node) {
    const auto* image = object.get<Image>();
    const auto* label = object.get<TextLabel>();
    auto* button = object.get<Button>();
    auto* drag = object.get<DragScroll>();
    if (image && !image->enabled()) image = nullptr;
    if (label && !label->enabled()) label = nullptr;
    if (image || label || button || drag)
        elements_.push_back({&object, node.rect, node.unit.y, node.canvas, node.canvas->worldSpace, image,
                             label, button, drag});
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        SceneObject& child = *object.child(i);
        if (!child.activeInHierarchy()) continue;
        if (const auto* nested = child.get<Canvas>(); nested && !nested->enabled()) continue;
        walk(child, UiLayout::childNode(node, child));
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
        walk(*c->object(), UiLayout::canvasNode(*c, screen_));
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
        if (e.worldSpace || !e.rect.contains(point)) continue;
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
        held_.push_back({touch, drag, point});
    }
    if (button) button->click();
    return true;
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
            if (held->drag) held->drag->drag(delta);
        }
    }
    // Touches that lifted (or went away) let go.
    std::erase_if(held_, [&](const Held& h) {
        for (int i = 0; i < in.touchCount(); ++i)
            if (in.touch(i).id == h.touch) return in.touch(i).phase == Touch::Phase::Ended || h.drag.gone();
        return true;
    });
}

void UiSystem::sceneUnloaded(World&) {
    elements_.clear();
    held_.clear();
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return c.gone(); });
}

} // namespace dh
