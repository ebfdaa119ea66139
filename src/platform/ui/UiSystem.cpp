/*
 * Keeps a flat list of widgets for each outermost canvas, lays the lists out into one
 * back-to-front element array, and sends touches to buttons and drag-scrolls through it.
 * Components starting or stopping update the members and mark the lists dirty; layout re-sorts
 * them when that flag or the tree version calls for it, then refills the elements, which topmost
 * searches from the end. step lays out, handles new and moving touches, and lets finished ones go
 * last. hitTest relies on the last layout, whereas pressAt and scrollAt make their own.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DragScroll.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextLabel.h"

namespace dh {

namespace {
const bool registered = World::registerSystem(typeid(UiSystem), [] { return std::make_unique<UiSystem>(); });
} // namespace

void UiSystem::setScreenSize(Vec2 pixels) {
    // A size with a NaN or infinite side is ignored and the old one kept; sides under one pixel
    // are raised to 1.
    if (std::isfinite(pixels.x) && std::isfinite(pixels.y)) screen_ = glm::max(pixels, Vec2(1.0f));
}

void UiSystem::addCanvas(Canvas& canvas) {
    canvases_.emplace_back(&canvas);
    listsDirty_ = true;
}

namespace {

// One bit each, so that a type matching several casts can carry all its kinds in one byte.
enum WidgetKind : std::uint8_t {
    imageKind = 1,
    labelKind = 2,
    buttonKind = 4,
    dragKind = 8,
    canvasKind = 16,
    scrollKind = 32
};
// Kinds that make an object a widget of its canvas; the others only shape the list.
constexpr std::uint8_t memberKinds = imageKind | labelKind | buttonKind | dragKind;

// The static_cast relies on the kind bit having come from a successful dynamic_cast to the same
// class, so T and kind must be passed as a matching pair. A filled slot is left alone.
template <class T, class P> void keepFirst(P*& slot, Component& c, std::uint8_t kinds, std::uint8_t kind) {
    if (!slot && (kinds & kind)) slot = static_cast<T*>(&c);
}

template <class T> T* ifEnabled(T* c) {
    return c && c->enabled() ? c : nullptr;
}

} // namespace

// Which kinds a component is depends on its type alone, so it is worked out once per registered
// type: failed dynamic_casts for every kind and component cost more than the layout itself.
std::uint8_t UiSystem::kindsOf(Component& c) {
    auto classify = [&c]() -> std::uint8_t {
        return (dynamic_cast<Image*>(&c) ? imageKind : 0) | (dynamic_cast<TextLabel*>(&c) ? labelKind : 0) |
               (dynamic_cast<Button*>(&c) ? buttonKind : 0) | (dynamic_cast<DragScroll*>(&c) ? dragKind : 0) |
               (dynamic_cast<Canvas*>(&c) ? canvasKind : 0) |
               (dynamic_cast<ScrollView*>(&c) ? scrollKind : 0);
    };
    // A component without type info gives no key to cache under, so it is classified afresh on
    // each call.
    const TypeInfo* type = c.type();
    if (!type) return classify();
    auto it = kinds_.find(type);
    if (it == kinds_.end()) it = kinds_.emplace(type, classify()).first;
    return it->second;
}

// The first of each kind.
UiSystem::Widgets UiSystem::widgetsOf(const SceneObject& o) {
    Widgets w;
    // Disabled components fill slots too and are dropped later in layOut, so the first of a kind
    // is the one that counts even while it is disabled.
    for (const auto& owned : o.components()) {
        Component& c = *owned;
        const std::uint8_t kinds = kindsOf(c);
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

void UiSystem::componentActivated(Component& c) {
    const std::uint8_t kinds = kindsOf(c);
    if (!kinds) return;
    listsDirty_ = true;
    // Canvases and scroll views change the lists, but an object with nothing else is no widget and
    // needs no entry of its own.
    if (!(kinds & memberKinds)) return;
    Member& m = members_[c.object()];
    // The handle is stored when the count leaves zero. An object with a running image and button
    // counts 2, and its entry goes only when both have stopped.
    if (!m.running++) m.object = Ref<SceneObject>(c.object());
}

void UiSystem::componentDeactivated(Component& c) {
    const std::uint8_t kinds = kindsOf(c);
    if (!kinds) return;
    listsDirty_ = true;
    if (!(kinds & memberKinds)) return;
    auto it = members_.find(c.object());
    if (it != members_.end() && --it->second.running <= 0) members_.erase(it);
}

// Puts every widget, with the objects between it and its outermost canvas, into that canvas's list
// in tree order. Only the needed part of each canvas's tree is visited.
void UiSystem::sortLists(World& world) {
    listsDirty_ = false;
    sortedAt_ = world.treeVersion();
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return c.gone(); });
    // Holds the objects on the paths from active widgets up to their outermost canvases; the walk
    // further down enters no others.
    std::unordered_set<const SceneObject*> needed;
    std::vector<SceneObject*> chain;
    for (const auto& [key, member] : members_) {
        SceneObject* o = member.object.get();
        if (!o || !o->activeInHierarchy()) continue;
        chain.clear();
        std::size_t upTo = 0; // objects of the chain up to the outermost canvas
        for (SceneObject* a = o; a; a = a->parent()) {
            chain.push_back(a);
            if (a->get<Canvas>()) upTo = chain.size();
        }
        // For a chain of widget, panel, canvas and scene root, upTo is 3, so the scene root stays
        // out. With no canvas above it is 0 and nothing is added.
        needed.insert(chain.begin(), chain.begin() + static_cast<std::ptrdiff_t>(upTo));
    }
    lists_.clear();
    std::vector<std::pair<SceneObject*, int>> stack;
    for (const Ref<Canvas>& c : canvases_) {
        SceneObject* top = c->object();
        // An inner canvas gets no list of its own, since its widgets already belong to the
        // outermost one. A canvas with no active widgets gets none either.
        if (!needed.count(top) || UiLayout::rootCanvasOf(*top) != c.get()) continue;
        CanvasList list{c, {}};
        stack.assign(1, {top, -1});
        while (!stack.empty()) {
            auto [o, parent] = stack.back();
            stack.pop_back();
            const Widgets w = widgetsOf(*o);
            // Nothing under a switched-off inner canvas shows.
            if (parent >= 0 && (!o->activeInHierarchy() || (w.canvas && !w.canvas->enabled()))) continue;
            // The children store this index as their parent. An entry always goes in before its
            // children, which lets layOut make a single forward pass.
            const int index = static_cast<int>(list.entries.size());
            list.entries.push_back({o, parent, w});
            // Pushed last to first because the stack returns the newest: the first child is
            // visited first, and later siblings end up drawn over it.
            for (std::size_t i = o->childCount(); i-- > 0;)
                if (needed.count(o->child(i))) stack.emplace_back(o->child(i), index);
        }
        lists_.push_back(std::move(list));
    }
}

void UiSystem::layOut(const CanvasList& list) {
    const std::size_t n = list.entries.size();
    // Both arrays run parallel to the entries. Old values from another canvas may remain after
    // resizing, but each slot is written before a child reads it.
    nodes_.resize(n);
    innerClip_.resize(n);
    const Canvas& canvas = *list.canvas;
    for (std::size_t i = 0; i < n; ++i) {
        const Entry& e = list.entries[i];
        const std::optional<UiRect> clip =
            e.parent < 0 ? std::nullopt : innerClip_[static_cast<std::size_t>(e.parent)];
        const UiLayout::Node node =
            e.parent < 0 ? UiLayout::canvasNode(canvas, screen_)
                         : UiLayout::childNode(nodes_[static_cast<std::size_t>(e.parent)], *e.object);
        nodes_[i] = node;
        const Image* image = ifEnabled(e.widgets.image);
        const TextLabel* label = ifEnabled(e.widgets.label);
        Button* button = ifEnabled(e.widgets.button);
        DragScroll* drag = ifEnabled(e.widgets.drag);
        // An object with nothing enabled yields no element, yet its node and clip are still there
        // for its children.
        if (image || label || button || drag)
            elements_.push_back({e.object, node.rect, node.unit.y, &canvas, canvas.worldSpace, image, label,
                                 button, drag, clip});
        const ScrollView* scroll = e.widgets.scroll;
        // The narrowed clip is for the children; the scroll view's own element keeps the outer
        // one. Nested views intersect: 0 to 100 within 50 to 200 leaves 50 to 100. World-space
        // canvases do not clip.
        innerClip_[i] = scroll && scroll->enabled() && !canvas.worldSpace
                            ? (clip ? intersect(*clip, node.rect) : node.rect)
                            : clip;
    }
}

const std::vector<UiSystem::Element>& UiSystem::layout(World& world) {
    if (listsDirty_ || sortedAt_ != world.treeVersion()) sortLists(world);
    elements_.clear();
    // Under a cut-away camera only the screen canvases it carries itself show and take touches.
    const SceneObject* cutaway = Camera::cutaway(world);
    auto hidden = [cutaway](const Canvas& c) {
        // World-space canvases stay in view under a cut-away; a screen canvas stays only if it
        // sits on the cut-away object or below it.
        return cutaway && !c.worldSpace && c.object() != cutaway && !c.object()->isDescendantOf(cutaway);
    };
    std::vector<const CanvasList*> shown;
    for (const CanvasList& list : lists_)
        if (const Canvas* c = list.canvas.get(); c && c->isActiveAndEnabled() && !hidden(*c))
            shown.push_back(&list);
    // The stable sort keeps canvases of equal sortOrder in list order, so those that joined later
    // draw on top.
    std::stable_sort(shown.begin(), shown.end(), [](const CanvasList* a, const CanvasList* b) {
        return a->canvas->sortOrder < b->canvas->sortOrder;
    });
    for (const CanvasList* list : shown)
        layOut(*list);
    return elements_;
}

std::optional<UiRect> UiSystem::screenRect(const SceneObject& object) const {
    // Worked out from the tree, not from the last layout, so it also answers for objects that have
    // no element, and it ignores clipping.
    auto node = UiLayout::nodeOf(object, screen_);
    if (!node || node->canvas->worldSpace) return std::nullopt;
    return node->rect;
}

const UiSystem::Element* UiSystem::topmost(Vec2 point, bool dragOnly) const {
    // Elements are stored back to front, so the search runs from the end to meet the front one
    // first.
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        const Element& e = *it;
        if (e.worldSpace || !e.rect.contains(point) || (e.clip && !e.clip->contains(point))) continue;
        // With dragOnly a plain button no longer counts, so a wheel over it can reach the
        // drag-scroll behind, unless an image that blocks touches lies between.
        const bool pressable = e.button && e.button->pressable() && !dragOnly;
        if (pressable || (e.drag && e.drag->isActiveAndEnabled())) return &e;
        // Tested after the button and drag-scroll, so a button's own blocking image does not
        // swallow its press. If that button is not pressable, the image stops the touch from
        // reaching what lies behind.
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
            // The click is left to letGo, which makes it when the touch lifts without having
            // dragged.
            if (button) return true;
        }
    }
    if (button) button->click();
    return true;
}

void UiSystem::letGo(Held& held) {
    // Either target may have gone since the press, so both handles are tested.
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
        // Looked up before press can add to the list, and used only in the branch that does not
        // press, so the iterator stays valid.
        auto held = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.touch == t.id; });
        if (t.phase == Touch::Phase::Began && !in.taken(t.id)) {
            // A press may show or hide widgets; the next touch sees the new layout.
            if (changed) layout(world);
            // The press stands first because the other order would skip it once changed is true.
            changed = press(t.position, t.id) || changed;
        } else if (held != held_.end() && t.position != held->last) {
            const Vec2 delta = t.position - held->last;
            held->last = t.position;
            // Distance is measured from the start, and the mark stays once set: a touch that
            // wanders 20 pixels and comes back is no longer a tap. The drag-scroll follows even
            // the moves below the limit.
            if (glm::length(t.position - held->start) > tapSlop) held->dragged = true;
            if (held->drag) held->drag->drag(delta);
        }
    }
    // Touches that lifted let go (a tap presses its button); those that went away only let go.
    std::vector<Held> done;
    // A hold ends when its touch has lifted, when the touch is no longer reported, or when its
    // drag-scroll is gone.
    std::erase_if(held_, [&](Held& h) {
        bool lifted = false, present = false;
        for (int i = 0; i < in.touchCount(); ++i)
            if (in.touch(i).id == h.touch) {
                present = true;
                lifted = in.touch(i).phase == Touch::Phase::Ended;
            }
        if (present && !lifted && !h.drag.gone()) return false;
        // Marking the hold as dragged keeps letGo from clicking, so a cancelled touch never
        // presses the button.
        if (!lifted) h.dragged = true;
        done.push_back(h);
        return true;
    });
    // Clicks may change the tree and the held list; they run once the list is settled.
    for (Held& h : done)
        letGo(h);
}

void UiSystem::sceneUnloaded(World&) {
    // Elements and list entries hold raw pointers into the scene, so they are dropped here. Held
    // touches are forgotten without a release or a click. Members are not cleared here; they leave
    // through componentDeactivated.
    elements_.clear();
    held_.clear();
    lists_.clear();
    listsDirty_ = true;
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return c.gone(); });
}

} // namespace dh
