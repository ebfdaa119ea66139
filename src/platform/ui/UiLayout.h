#pragma once
#include <optional>

#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "platform/ui/UiRect.h"

namespace dh {

class Canvas;

// Where widgets lie. A node is a widget's rectangle and how many pixels one reference pixel
// spans there (the canvas's scale times the local scales above); a screen canvas's rectangles
// are screen pixels, a world-space canvas's are canvas pixels around its pivot (see toWorld).
class UiLayout {
public:
    struct Node {
        UiRect rect;
        Vec2 unit{1.0f};
        const Canvas* canvas = nullptr;
    };

    // The rectangle of a root canvas on a screen of this size.
    static Node canvasNode(const Canvas& canvas, Vec2 screen);
    // A child's rectangle inside its parent's node; an object without a RectTransform fills it.
    static Node childNode(const Node& parent, const SceneObject& child);
    // The outermost canvas holding this object (itself included); null when it is under none.
    static const Canvas* rootCanvasOf(const SceneObject& object);
    // Any object's node, walking up to its root canvas; none when it is under no canvas.
    static std::optional<Node> nodeOf(const SceneObject& object, Vec2 screen);
    // A point of a world-space canvas in the world.
    static Vec3 toWorld(const Canvas& canvas, Vec2 point);
};

} // namespace dh
