/*
 * Computes widget rectangles from canvases, RectTransforms and local transforms, keeping no state.
 * canvasNode starts at a root canvas and childNode goes one level down; nodeOf climbs to the root
 * by recursion and applies childNode on the way back. Local y points up while rectangles count y
 * down, hence the sign changes.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace dh {

namespace {
Vec2 flat(Vec3 v) {
    return {v.x, v.y};
}
} // namespace

UiLayout::Node UiLayout::canvasNode(const Canvas& canvas, Vec2 screen) {
    Node n;
    n.canvas = &canvas;
    if (canvas.worldSpace) {
        const auto* rt = canvas.object()->get<RectTransform>();
        const Vec2 size = rt ? rt->size : canvas.referenceResolution;
        const Vec2 pivot = rt ? rt->pivot : Vec2(0.5f);
        // Zero lies at the pivot: a 200 x 100 canvas with pivot 0.5, 0.5 runs from -100 to 100
        // across and -50 to 50 down.
        n.rect = {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
        return n;
    }
    n.rect = {0, 0, screen.x, screen.y};
    n.unit = Vec2(canvas.scaleFactor(screen));
    return n;
}

UiLayout::Node UiLayout::childNode(const Node& parent, const SceneObject& child) {
    Node n;
    n.canvas = parent.canvas;
    const Vec2 scale = flat(child.localScale());
    n.unit = parent.unit * scale;
    const Vec2 moved = Vec2(child.localPosition().x, -child.localPosition().y) * parent.unit;
    const Vec2 origin = parent.rect.position();
    const Vec2 span = parent.rect.size();
    Vec2 size = span;
    Vec2 pivotPoint = origin + span * 0.5f + moved;
    Vec2 pivot(0.5f);
    if (const auto* rt = child.get<RectTransform>()) {
        const Vec2 aMin = origin + rt->anchorMin * span;
        const Vec2 aMax = origin + rt->anchorMax * span;
        // The size adds to the span between the anchors: anchors 0 and 1 in a parent 400 wide,
        // with size -20 and unit 2, give 400 - 40 = 360.
        size = aMax - aMin + rt->size * parent.unit;
        pivot = rt->pivot;
        pivotPoint = aMin + (aMax - aMin) * pivot + rt->offset * parent.unit + moved;
    }
    // The corner is taken from the scaled size, so scaling leaves the pivot point in place.
    // Negative sizes become zero.
    size = glm::max(size * scale, Vec2(0.0f));
    const Vec2 corner = pivotPoint - size * pivot;
    n.rect = {corner.x, corner.y, size.x, size.y};
    return n;
}

const Canvas* UiLayout::rootCanvasOf(const SceneObject& object) {
    const Canvas* root = nullptr;
    for (const SceneObject* o = &object; o; o = o->parent())
        if (const auto* c = o->get<Canvas>()) root = c;
    return root;
}

std::optional<UiLayout::Node> UiLayout::nodeOf(const SceneObject& object, Vec2 screen) {
    const Canvas* root = rootCanvasOf(object);
    if (!root) return std::nullopt;
    if (&object == root->object()) return canvasNode(*root, screen);
    const SceneObject* parent = object.parent();
    // A root exists and is not this object, so there is a parent, and it has the same root:
    // neither dereference meets an empty value.
    auto above = nodeOf(*parent, screen);
    return childNode(*above, object);
}

Vec3 UiLayout::toWorld(const Canvas& canvas, Vec2 point) {
    return canvas.object()->transformPoint(Vec3(point.x, -point.y, 0.0f) * canvas.unitsPerPixel);
}

} // namespace dh
