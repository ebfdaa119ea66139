#pragma once
#include <string>

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/render/Gui.h"
#include "platform/window/OnScreenControls.h"

namespace dh {

// The settings screen's editor of the hunt's on-screen controls: shows them over the whole screen
// as the hunt lays them out, round the crosshair they keep clear of. A touch drags the control
// under it; a touch on the size bar sets every control's size; Reset puts all of them back. Each
// change is stored as the touch lifts, and the hunt's controls follow the store at once.
class ControlsEditor : public Behaviour {
public:
    Ref<SceneObject> Basic; // the panel the editor stands in for while it shows

    void Show();
    void Done();
    void Reset();

    void onActivate() override;
    void onFrame() override;
    void onDrawGui() override;

    // The size bar, on a screen of this size.
    static GuiRect sizeBar(Vec2 screen);

private:
    void store();
    OnScreenControls look_; // not in the world: lays out and draws the controls as the hunt does
    OnScreenControls::Placement editing_;
    int touch_ = -1;       // the touch that holds a control or the bar
    std::string control_;  // the control it holds; empty for the bar
    Vec2 grip_{0.0f};      // from the touch to the held control's centre
};

} // namespace dh
