#pragma once
#include <string>

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"

namespace dh {

// The player's own settings on the menu's settings screen: look speed, inverted look, the
// frame-rate cap, the text size and the X-ray palette, stored at once and live; and the save moved
// to or from a file beside the store. Its labels show what is stored, every frame.
class SettingsPanel : public Behaviour {
public:
    Ref<SceneObject> LookText;
    Ref<SceneObject> InvertText;
    Ref<SceneObject> FpsText;
    Ref<SceneObject> SizeText;
    Ref<SceneObject> PaletteText;
    Ref<SceneObject> SaveText;
    Ref<SceneObject> Basic; // the settings panel this one stands in for while it shows
    Ref<SceneObject> Controls; // the on-screen controls' editor

    void LookSlower();
    void LookFaster();
    void InvertLook();
    void NextFpsCap();
    void NextTextSize();
    void NextXrayPalette();
    void EditControls();
    void ExportSave();
    void ImportSave();
    void Show();
    void Hide();

    void onFrame() override;

private:
    void changeLook(int step);
    std::string message_;
};

} // namespace dh
