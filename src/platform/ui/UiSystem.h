#pragma once
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/World.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRect.h"

namespace dh {

class Button;
class Canvas;
class DragScroll;
class Image;
class ScrollView;
class TextLabel;

// Lays out the world's canvases for the screen size each frame (in the systems phase) and turns
// touches into presses: a touch that began this frame presses the topmost pressable button or
// drag-scroll under it (an image with blocksTouches stops the search; an overlay's taken touch
// presses nothing), and its moves drag that
// drag-scroll until it lifts. A button that is also a drag-scroll (a gun in a scrolling list) is
// pressed when the touch lifts, and only if it moved less than `tapSlop` pixels on the way: a drag
// scrolls the list instead. Widgets inside a scroll view are clipped to it, for drawing and touch.
// While a cut-away camera is on top (Camera::cutaway) only the screen canvases under it are laid
// out: the others neither show nor take touches.
// The renderer draws elements() after calling layout().
// The widgets of each canvas are kept in a list in tree order, with the objects above them: a widget
// joins or leaves as it starts or stops running, and the list is put back in tree order only when
// the tree has changed, so a frame lays out without walking the canvases' trees.
class UiSystem : public WorldSystem {
public:
    // One visible widget, in drawing order (back to front). Pointers hold until objects change:
    // read them in the frame they were laid out.
    struct Element {
        SceneObject* object = nullptr;
        UiRect rect;
        float scale = 1; // pixels per reference pixel (font sizes, corner radii)
        const Canvas* canvas = nullptr;
        bool worldSpace = false; // rect is in the canvas's plane: see UiLayout::toWorld
        // Enabled ones only.
        const Image* image = nullptr;
        const TextLabel* label = nullptr;
        Button* button = nullptr;
        DragScroll* drag = nullptr;
        std::optional<UiRect> clip; // inside a scroll view: only this part shows and takes touches
    };

    // Pixels a touch may wander and still count as a tap on a button in a scrolling list.
    static constexpr float tapSlop = 12.0f;

    // The screen in pixels; 1280 x 720 until the window (or a shot) says otherwise.
    Vec2 screenSize() const { return screen_; }
    // The player's text size, applied to every label as it is drawn (1 = as authored).
    float textScale() const { return textScale_; }
    void setTextScale(float scale) { textScale_ = scale; }
    void setScreenSize(Vec2 pixels);

    // Lays out every visible widget now and returns them in drawing order.
    const std::vector<Element>& layout(World& world);
    const std::vector<Element>& elements() const { return elements_; }
    // The screen rectangle of one object under a screen canvas, for this system's screen size.
    std::optional<UiRect> screenRect(const SceneObject& object) const;

    // The object a touch at this point would press, from the last layout; null for none.
    SceneObject* hitTest(Vec2 point) const;
    // Lays out and presses what lies under the point, as a touch would; false when nothing did.
    bool pressAt(World& world, Vec2 point);
    // A wheel over the point: scrolls the topmost drag-scroll under it.
    bool scrollAt(World& world, Vec2 point, float amount);

    // Canvases join when they are created.
    void addCanvas(Canvas& canvas);

    void step(World& world) override;
    void sceneUnloaded(World& world) override;
    bool watchesComponents() const override { return true; }
    void componentActivated(Component& c) override;
    void componentDeactivated(Component& c) override;
    // After animation, so that a button's pulse is where it is drawn and touched.
    int order() const override { return 40; }

private:
    struct Held {
        int touch;
        Ref<DragScroll> drag;
        Vec2 last;
        Vec2 start;
        Ref<Button> tap; // pressed on release unless the touch dragged
        bool dragged = false;
    };
    // The widgets on one object.
    struct Widgets {
        const Image* image = nullptr;
        const TextLabel* label = nullptr;
        Button* button = nullptr;
        DragScroll* drag = nullptr;
        const Canvas* canvas = nullptr;
        const ScrollView* scroll = nullptr;
    };
    // An object of a canvas's list: a widget or an object above one, after its parent.
    struct Entry {
        SceneObject* object;
        int parent; // -1 for the canvas's own object
        Widgets widgets;
    };
    struct CanvasList {
        Ref<Canvas> canvas;
        std::vector<Entry> entries;
    };
    // Objects with running widgets that draw or take touches, and how many they have.
    struct Member {
        Ref<SceneObject> object;
        int running = 0;
    };
    std::uint8_t kindsOf(Component& c);
    Widgets widgetsOf(const SceneObject& object);
    void sortLists(World& world);
    void layOut(const CanvasList& list);
    void letGo(Held& held);
    const Element* topmost(Vec2 point, bool dragOnly) const;
    bool press(Vec2 point, int touch);

    Vec2 screen_{1280.0f, 720.0f};
    float textScale_ = 1;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Element> elements_;
    std::vector<Held> held_;
    std::unordered_map<const TypeInfo*, std::uint8_t> kinds_; // widget kinds of each component type
    std::unordered_map<const SceneObject*, Member> members_;
    std::vector<CanvasList> lists_; // one per outermost canvas, in the order canvases joined
    bool listsDirty_ = true;
    std::uint64_t sortedAt_ = 0;                   // the world's tree version the lists were sorted at
    std::vector<UiLayout::Node> nodes_;            // per entry, this frame
    std::vector<std::optional<UiRect>> innerClip_; // per entry: the clip its children get
};

} // namespace dh
