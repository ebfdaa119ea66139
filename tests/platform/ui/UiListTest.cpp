/*
 * Compares the element lists that UiSystem keeps up to date with lists built from scratch by
 * walking the object tree. One test loads a scene, then applies a chain of changes: adding,
 * destroying, moving, switching and reordering widgets and canvases. After each change it steps
 * the world, lays out the UI and compares both the described elements and the widget found under a
 * grid of points. The steps share one world and build on each other, so their order matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DragScroll.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"

namespace dh {
namespace {

// Accepts null, so the result of get can be passed straight in; a missing and a disabled component
// both come out as null.
template <class T> T* enabledOnly(T* c) {
    return c && c->enabled() ? c : nullptr;
}

// What a walk of every outermost canvas's tree finds, back to front: the reference the kept lists
// must match. Canvases of the fixture have distinct sort orders, so their order is plain.
std::vector<UiSystem::Element> walked(World& world, Vec2 screen) {
    // Only an enabled canvas that is its own root starts a walk. A nested one such as Inner is
    // reached through its parent's tree, and would be listed twice if it were collected here as
    // well.
    std::vector<Canvas*> roots;
    world.visitActive([&](SceneObject& o) {
        Canvas* c = o.get<Canvas>();
        if (c && c->enabled() && UiLayout::rootCanvasOf(o) == c) roots.push_back(c);
    });
    std::sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    std::vector<UiSystem::Element> out;
    std::function<void(SceneObject&, const UiLayout::Node&, std::optional<UiRect>)> walk =
        [&](SceneObject& o, const UiLayout::Node& node, std::optional<UiRect> clip) {
            // The values follow the order of Element's members, so a change to that struct has to
            // be matched here.
            UiSystem::Element e{&o,
                                node.rect,
                                node.unit.y,
                                node.canvas,
                                node.canvas->worldSpace,
                                enabledOnly(o.get<Image>()),
                                enabledOnly(o.get<TextLabel>()),
                                enabledOnly(o.get<Button>()),
                                enabledOnly(o.get<DragScroll>()),
                                clip};
            // An object with nothing to draw or touch, such as Content, gives no element, yet the
            // walk goes on into its children. A parent is pushed before its children, which puts
            // it behind them.
            if (e.image || e.label || e.button || e.drag) out.push_back(e);
            const ScrollView* scroll = o.get<ScrollView>();
            // The clip changes after the scroll view's own element is pushed, so the view limits
            // its descendants and not itself. A view inside another view leaves only the overlap
            // of the two rectangles.
            if (scroll && scroll->enabled()) clip = clip ? intersect(*clip, node.rect) : node.rect;
            for (std::size_t i = 0; i < o.childCount(); ++i) {
                SceneObject& child = *o.child(i);
                const Canvas* inner = child.get<Canvas>();
                // An inactive child or one with a disabled canvas drops out with its whole
                // subtree. A child with an enabled canvas is walked in place, so its own sortOrder
                // has no say here.
                if (child.activeInHierarchy() && !(inner && !inner->enabled()))
                    walk(child, UiLayout::childNode(node, child), clip);
            }
        };
    for (Canvas* c : roots)
        walk(*c->object(), UiLayout::canvasNode(*c, screen), std::nullopt);
    return out;
}

// Turns an element into text, so that a mismatch prints as a readable path and rectangle. Two
// elements count as equal when their texts match, so a property that must be compared has to be
// written here. Two decimals keep tiny float differences from mattering in most cases.
std::string describe(const UiSystem::Element& e) {
    char rect[96];
    std::snprintf(rect, sizeof rect, " [%.2f %.2f %.2f %.2f]", e.rect.x, e.rect.y, e.rect.width,
                  e.rect.height);
    std::string s = e.object->path() + rect;
    if (e.image) s += " image";
    if (e.label) s += " label";
    if (e.button) s += " button";
    if (e.drag) s += " drag";
    // The buffer can be reused because the first rectangle was already copied into the string.
    if (e.clip) {
        std::snprintf(rect, sizeof rect, " clip [%.2f %.2f %.2f %.2f]", e.clip->x, e.clip->y, e.clip->width,
                      e.clip->height);
        s += rect;
    }
    return s;
}

// Keeps the back-to-front order, so comparing two results also checks the drawing order.
std::vector<std::string> describeAll(const std::vector<UiSystem::Element>& elements) {
    std::vector<std::string> out;
    for (const auto& e : elements)
        out.push_back(describe(e));
    return out;
}

// The topmost pressable widget under a point, as a touch finds it.
const SceneObject* topmost(const std::vector<UiSystem::Element>& elements, Vec2 p) {
    // The list runs from back to front, so the search goes backwards to meet the topmost element
    // first.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (it->worldSpace || !it->rect.contains(p) || (it->clip && !it->clip->contains(p))) continue;
        // This comes before the blocking check: a blocking image that carries its own pressable
        // button still yields that button. An element that can't be pressed lets the search go on
        // below it, unless its image blocks.
        if ((it->button && it->button->pressable()) || (it->drag && it->drag->isActiveAndEnabled()))
            return it->object;
        if (it->image && it->image->blocksTouches) return nullptr;
    }
    return nullptr;
}

// Makes a 120 x 60 image with a button that has no operation; the test only asks where it lies and
// whether it is found, and never clicks it.
SceneObject* widget(World& world, const std::string& name, SceneObject* parent, Vec2 offset) {
    SceneObject* o = world.createObject(name, parent);
    auto* rt = o->add<RectTransform>();
    rt->size = Vec2(120, 60);
    rt->offset = offset;
    o->add<Image>();
    o->add<Button>();
    return o;
}

TEST(UiLists, FollowWidgetsJoiningLeavingAndMovingInTheTree) {
    World world;
    std::string error;
    // The scene mixes the cases the lists must handle: nested and separate canvases, a clipping
    // scroll view, an inactive cover, an object with no components and a canvas kept across loads.
    // The test stops if it fails to load, since the steps dereference these objects.
    ASSERT_TRUE(world.loadSceneText("ui-lists.json", R"({"objects": [
        {"name": "Hud", "components": [{"type": "Canvas", "sortOrder": 0}], "children": [
            {"name": "Panel", "components": [{"type": "RectTransform", "size": [600, 400]}], "children": [
                {"name": "A", "position": [-200, 100, 0], "components": [{"type": "RectTransform", "size": [100, 50]},
                                                                      {"type": "Image"}, {"type": "Button"}]},
                {"name": "B", "position": [0, 100, 0], "components": [{"type": "RectTransform", "size": [100, 50]},
                                                                   {"type": "Image"}, {"type": "Button"}],
                 "children": [{"name": "Caption", "components": [{"type": "TextLabel", "text": "B"}]}]},
                {"name": "List", "position": [0, -100, 0], "components": [{"type": "RectTransform", "size": [300, 80]},
                                                                        {"type": "ScrollView", "content": "Hud/Panel/List/Content"}],
                 "children": [{"name": "Content", "children": [
                     {"name": "Gun1", "position": [-120, 0, 0], "components": [{"type": "RectTransform", "size": [100, 80]},
                                                                            {"type": "Image"}, {"type": "DragScroll"}]},
                     {"name": "Gun2", "position": [120, 0, 0], "components": [{"type": "RectTransform", "size": [100, 80]},
                                                                           {"type": "Image"}, {"type": "DragScroll"}]}]}]},
                {"name": "Inner", "components": [{"type": "Canvas"}], "children": [
                    {"name": "Note", "components": [{"type": "TextLabel", "text": "note"}]}]},
                {"name": "Plain", "position": [250, 150, 0]}]}]},
        {"name": "Popup", "components": [{"type": "Canvas", "sortOrder": 5}], "children": [
            {"name": "Cover", "active": false, "components": [{"type": "Image", "blocksTouches": true}]},
            {"name": "Ok", "position": [0, -200, 0], "components": [{"type": "RectTransform", "size": [200, 60]},
                                                                 {"type": "Image"}, {"type": "Button"}]}]},
        {"name": "Badge", "keepOnLoad": true, "components": [{"type": "Canvas", "sortOrder": 9}], "children": [
            {"name": "Dot", "position": [500, 300, 0], "components": [{"type": "RectTransform", "size": [40, 40]}, {"type": "Image"}]}]}
    ]})",
                                    &error))
        << error;
    // Looks the path up anew at each use, because the steps destroy objects and change paths; a
    // pointer kept from an earlier step could dangle.
    auto find = [&](const char* path) { return world.findByPath(path); };
    UiSystem& ui = *world.system<UiSystem>();
    const Vec2 screen = ui.screenSize();
    // Each step sees the tree the earlier ones left. B is found as Popup/B after its move, for
    // example, and Popup as Frame/Popup once Frame has been put above it.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"loaded", [] {}},
        {"a widget added at run time", [&] { widget(world, "Late", find("Hud/Panel"), Vec2(0, 0)); }},
        {"a widget destroyed", [&] { world.destroy(find("Hud/Panel/A")); }},
        {"a parent deactivated", [&] { find("Hud/Panel")->setActive(false); }},
        {"and reactivated", [&] { find("Hud/Panel")->setActive(true); }},
        {"a cover shown over the popup's button", [&] { find("Popup/Cover")->setActive(true); }},
        {"a widget moved to another canvas", [&] { find("Hud/Panel/B")->setParent(find("Popup"), false); }},
        {"siblings reordered",
         [&] {
             // Gun1 leaves Content and comes straight back. Its parent ends up the same, so only
             // its place among the siblings can differ, which a list that watches parents alone
             // would miss.
             SceneObject* gun1 = find("Hud/Panel/List/Content/Gun1");
             gun1->setParent(find("Hud/Panel"), false);
             gun1->setParent(find("Hud/Panel/List/Content"), false);
         }},
        {"a canvas's order changed", [&] { find("Popup")->get<Canvas>()->sortOrder = -1; }},
        {"images and buttons switched off",
         [&] {
             // Each object keeps its other component: Late stays listed for its button and Ok for
             // its image. The elements must lose one part without vanishing.
             find("Hud/Panel/Late")->get<Image>()->setEnabled(false);
             find("Popup/Ok")->get<Button>()->setEnabled(false);
         }},
        {"an inner canvas switched off", [&] { find("Hud/Panel/Inner")->get<Canvas>()->setEnabled(false); }},
        {"and on", [&] { find("Hud/Panel/Inner")->get<Canvas>()->setEnabled(true); }},
        {"a scroll view's clip switched off",
         [&] { find("Hud/Panel/List")->get<ScrollView>()->setEnabled(false); }},
        {"a plain object given a button", [&] { find("Hud/Panel/Plain")->add<Button>(); }},
        {"a label destroyed", [&] { world.destroy(find("Popup/B/Caption")->get<TextLabel>()); }},
        {"an outer canvas added above a canvas",
         [&] {
             // Popup was an outermost canvas with order -1. Under Frame it becomes an inner one,
             // so its widgets now sort with Frame's order of 3.
             SceneObject* frame = world.createObject("Frame");
             frame->add<Canvas>()->sortOrder = 3;
             find("Popup")->setParent(frame, false);
         }},
        {"a widget moved under an inactive parent",
         [&] {
             // Ok's own active flag is left alone; it has to leave the lists only because its new
             // parent is inactive.
             find("Frame/Popup/Cover")->setActive(false);
             find("Frame/Popup/Ok")->setParent(find("Frame/Popup/Cover"), false);
         }},
        {"a canvas made at run time",
         [&] {
             // Order 7 lies between Frame's 3 and Badge's 9, so the new canvas has to be inserted
             // in the middle and not just appended.
             SceneObject* c = world.createObject("Toast");
             c->add<Canvas>()->sortOrder = 7;
             widget(world, "Close", c, Vec2(300, 0));
         }},
        {"a whole canvas destroyed", [&] { world.destroy(find("Hud")); }},
        {"a new scene; the kept canvas stays",
         [&] {
             // A failed ASSERT leaves only this lambda, and the loop below would still go on to
             // compare.
             ASSERT_TRUE(world.loadSceneText("ui-lists-2.json", R"({"objects": [
                 {"name": "Menu", "components": [{"type": "Canvas", "sortOrder": 1}], "children": [
                     {"name": "Play", "components": [{"type": "RectTransform", "size": [200, 80]},
                                                     {"type": "Image"}, {"type": "Button"}]}]}]})",
                                             &error))
                 << error;
         }},
    };
    for (const auto& [what, step] : steps) {
        step();
        // The frame lets pending destruction happen before either list is read.
        world.step(1.0f / 60);
        // As the renderer does after the frame's destruction.
        ui.layout(world);
        // Built after the layout, from the same state of the tree, so a difference points at the
        // kept lists.
        const std::vector<UiSystem::Element> reference = walked(world, screen);
        EXPECT_EQ(describeAll(ui.elements()), describeAll(reference)) << what;
        std::string misses;
        // Samples the screen every 20 pixels from 10; at 1280 x 720 that is 64 by 36, or 2304
        // points. Misses are gathered in one string, so a broken step gives one failure with all
        // the points and not thousands of failures.
        for (float x = 10; x < screen.x; x += 20)
            for (float y = 10; y < screen.y; y += 20)
                if (ui.hitTest(Vec2(x, y)) != topmost(reference, Vec2(x, y)))
                    misses += " (" + std::to_string(int(x)) + ", " + std::to_string(int(y)) + ")";
        EXPECT_EQ(misses, "") << what << ": touches that press another widget";
    }
    // Guards against both lists being wrong in the same way: Badge/Dot and Menu/Play must be left,
    // and nothing of Frame or Toast.
    EXPECT_EQ(describeAll(ui.elements()).size(), 2u) << "the kept badge and the new menu's button";
}

} // namespace
} // namespace dh
