#pragma once
#include <optional>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/World.h"
#include "platform/ui/UiRect.h"

namespace dh {

class Button;

// Moving through the screen's buttons without touching it, as with a game controller: "NavUp",
// "NavDown", "NavLeft" and "NavRight" move a visible focus to the nearest pressable button that
// way, "Submit" presses the focused one. The focus shows from the first move until a touch.
// Past the last button of a scrolling list, a move scrolls the list.
class UiFocus : public WorldSystem {
public:
    static constexpr const char* Up = "NavUp";
    static constexpr const char* Down = "NavDown";
    static constexpr const char* Left = "NavLeft";
    static constexpr const char* Right = "NavRight";
    static constexpr const char* Submit = "Submit";

    // The focused button's object while the focus shows, else null.
    SceneObject* focused() const;
    void step(World& world) override;
    void sceneUnloaded(World&) override;
    // After the UI system has laid out the frame's widgets.
    int order() const override { return 41; }

private:
    struct Candidate {
        Button* button;
        UiRect rect;
    };
    bool showing_ = false;
    Ref<SceneObject> focus_;
    Vec2 lastCentre_{0.0f};
};

} // namespace dh
