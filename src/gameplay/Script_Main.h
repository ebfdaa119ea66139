#pragma once
#include <cstdint>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"

namespace dh {

// The gameplay controller of "GamePlay": sits disabled on the object tagged "Static" until the
// mission screen enables it; then it builds the loadout, shows the HUD and the player, starts the
// level behaviour of "Lev", runs the X-ray meter and serves the HUD, pause and outcome buttons.
class Script_Main : public Behaviour {
public:
    // The live controller; reads gone once the scene is left.
    static Ref<Script_Main> Script_Main_Reference;

    Ref<SceneObject> Player_ref;
    Ref<SceneObject> I_Am_Bullet;
    Ref<SceneObject> LevelCmplt_Ui;
    std::vector<Ref<SceneObject>> ActualGuns;
    std::int32_t gunval = 0;
    bool X_ray_Node = false;
    Ref<SceneObject> DirectionLight_;
    Ref<SceneObject> LevelEnd_;
    Colour XrayModeColor;
    Colour NormalColor;
    Ref<SceneObject> XRay_Filler;
    Ref<SceneObject> GrassEnvi;
    Ref<SceneObject> SnowEnvi;
    Ref<SceneObject> DesertEnvi;
    std::vector<Ref<SceneObject>> Places;
    Ref<SceneObject> cf;
    Ref<SceneObject> pausebtn;
    Ref<SceneObject> canvas_;
    Ref<SceneObject> guielements_;
    Ref<SceneObject> pause_screen;
    Ref<SceneObject> XrayModeBg;
    Ref<SceneObject> XrayMode;
    Ref<SceneObject> Tutorial;
    Ref<SceneObject> Ui_dinoCount;
    Ref<SceneObject> Dinocount;
    std::int32_t IAmDead = 0;
    std::int32_t Headshots = 0;
    std::int32_t Lungshot = 0;
    std::int32_t Brainshot = 0;
    std::int32_t Heartshot = 0;
    std::vector<Ref<SceneObject>> Guns_;
    Ref<SceneObject> Black_Screen;
    Ref<SceneObject> XrayTut;
    Ref<SceneObject> SnowParticle_;
    Ref<SceneObject> Dino_Name;
    std::int32_t xray = 0;

    void onCreate() override;
    void onActivate() override;
    void onStart() override;
    void onFrame() override;

    void Pause_();
    void Resume_pause();
    void Home_();
    void Restart_();
    void Next_level();
    void Levelcmp_UI();
    void LevelFail_Uifun();
    void Xary_();
    void watchavideo();
    void WatchAVideo_ToCoins();
    void More_Games();

    // Loadout.
    void Change_Gun();
    void Selected_Gun_ShouldFirst();
    void Change_Gun_Fun();
    void OffGunsAll();
    void GunReload(std::int32_t Current_gun);

private:
    void click();
};

} // namespace dh
