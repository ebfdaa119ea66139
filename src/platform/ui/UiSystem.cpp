#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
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

namespace {

enum WidgetKind : std::uint8_t {
    imageKind = 1,
    labelKind = 2,
    buttonKind = 4,
    dragKind = 8,
    canvasKind = 16,
    scrollKind = 32
};

std::uint8_t kindsOf(Component& c) {
    return (dynamic_cast<Image*>(&c) ? imageKind : 0) | (dynamic_cast<TextLabel*>(&c) ? labelKind : 0) |
           (dynamic_cast<Button*>(&c) ? buttonKind : 0) | (dynamic_cast<DragScroll*>(&c) ? dragKind : 0) |
           (dynamic_cast<Canvas*>(&c) ? canvasKind : 0) | (dynamic_cast<ScrollView*>(&c) ? scrollKind : 0);
}

template <class T, class P> void keepFirst(P*& slot, Component& c, std::uint8_t kinds, std::uint8_t kind) {
    if (!slot && (kinds & kind)) slot = static_cast<T*>(&c);
}

} // namespace

// The first of each kind. Which kinds a component is depends on its type alone, so it is worked out
// once per registered type: failed dynamic_casts for every kind and component cost more than the
// layout itself.
UiSystem::Widgets UiSystem::widgetsOf(const SceneObject& o) {
    Widgets w;
    for (const auto& owned : o.components()) {
        Component& c = *owned;
        std::uint8_t kinds = 0;
        if (const TypeInfo* type = c.type()) {
            auto it = kinds_.find(type);
            if (it == kinds_.end()) it = kinds_.emplace(type, kindsOf(c)).first;
            kinds = it->second;
        } else {
            kinds = kindsOf(c);
        }
        if (!kinds) continue;
        keepFirst<const Image>(w.image, c, kinds, imageKind);
        keepFirst<const TextLabel>(w.label, c, kinds, labelKind);
        keepFirst<Button>(w.button, c, kinds, buttonKind);
        keepFirst<DragScroll>(w.drag, c, kinds, dragKind);
        keepFirst<const Canvas>(w.canvas, c, kinds, canvasKind);
        keepFirst<const ScrollView>(w.scroll, c, kinds, scrollKind);
    }
    return w;
}

void UiSystem::walk(SceneObject& object, const UiLayout::Node& node, Widgets w, const std::optional<UiRect>& clip) {
    if (w.image && !w.image->enabled()) w.image = nullptr;
    if (w.label && !w.label->enabled()) w.label = nullptr;
    if (w.image || w.label || w.button || w.drag)
        elements_.push_back({&object, node.rect, node.unit.y, node.canvas, node.canvas->worldSpace, w.image,
                             w.label, w.button, w.drag, clip});
    std::optional<UiRect> inner = clip;
    if (w.scroll && w.scroll->enabled() && !node.canvas->worldSpace)
        inner = clip ? intersect(*clip, node.rect) : node.rect;
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        SceneObject& child = *object.child(i);
        if (!child.activeInHierarchy()) continue;
        const Widgets inside = widgetsOf(child);
        if (inside.canvas && !inside.canvas->enabled()) continue;
        walk(child, UiLayout::childNode(node, child), inside, inner);
    }
}

const std::vector<UiSystem::Element>& UiSystem::layout(World& world) {
    elements_.clear();
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return c.gone(); });
    // Under a cut-away camera only the screen canvases it carries itself show and take touches.
    const SceneObject* cutaway = Camera::cutaway(world);
    auto hidden = [cutaway](const Canvas& c) {
        return cutaway && !c.worldSpace && c.object() != cutaway && !c.object()->isDescendantOf(cutaway);
    };
    std::vector<Canvas*> roots;
    for (const Ref<Canvas>& c : canvases_)
        if (c->isActiveAndEnabled() && UiLayout::rootCanvasOf(*c->object()) == c.get() && !hidden(*c))
            roots.push_back(c.get());
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (Canvas* c : roots)
        walk(*c->object(), UiLayout::canvasNode(*c, screen_), widgetsOf(*c->object()), std::nullopt);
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
        if (t.phase == Touch::Phase::Began && !in.taken(t.id)) {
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
