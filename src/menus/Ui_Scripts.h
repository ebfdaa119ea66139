#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"

namespace dh {

class TextLabel;
class World;

// The main menu's controller on the object tagged "UI": its screens, first-run defaults, music
// and sound, store pages, and the gun shop (buying, video unlocks, the gun on display).
class Ui_Scripts : public Behaviour {
public:
    // One entry of the level-button table: the button numbers that start this entry's level.
    struct Levels {
        std::vector<std::int32_t> level;
        static void reflect(RecordFields<Levels>& r) { r.field("level", &Levels::level); }
    };

    // The live menu; reads gone once the scene is left.
    static Ref<Ui_Scripts> ui_Scri_ref;
    // The menu controller on the object tagged "UI"; null without one.
    static Ui_Scripts* onUiTag(World& world);

    std::vector<Ref<SceneObject>> UI_ScreensAll;
    Ref<SceneObject> GunSelectionShooter;
    Ref<SceneObject> Musicon;
    Ref<SceneObject> Musicoff;
    Ref<SceneObject> SoundOn;
    Ref<SceneObject> soundoff;
    Ref<SceneObject> bgMusic;
    bool ureGunselectionWrong = false;
    Ref<SceneObject> Mm_dino1;
    Ref<SceneObject> Mm_Dino2;
    Ref<SceneObject> Mm_dino3;
    Ref<SceneObject> playbtn;
    Ref<SceneObject> continuebtn;
    Ref<SceneObject> _MenuAdd;
    std::vector<Levels> mylevels;
    // The gun shop.
    bool once = false;
    std::vector<Ref<SceneObject>> AllGuns_;
    std::vector<Ref<SceneObject>> gunplaces;
    std::vector<Ref<SceneObject>> Gunssprites;
    Ref<SceneObject> Cost_gun_btn;
    std::vector<std::string> All_Gun_Names;
    Ref<SceneObject> GunNameHold;
    Ref<SceneObject> Camera_Ui;
    Ref<SceneObject> accuracy;
    Ref<SceneObject> firerate;
    Ref<SceneObject> reloadtime;
    Ref<SceneObject> magazine;
    Ref<SceneObject> watchtoUnlock;
    Ref<TextLabel> watchedvideos;
    std::int32_t currentgun = 0;
    std::vector<Ref<SceneObject>> Gunbuttons;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    // Menu flow.
    void Play_btn();
    void Gun_Selection();
    void Settings_();
    void Claim_btn();
    void Rate_ok();
    void Back_FromLevelsel();
    void Back_FomGunsele();
    void continuebtn_Fun();
    void TouchTostart();
    void Musiconfun();
    void Musicofffun();
    void sound_onfun();
    void Soundofffun();
    void More_Games();
    void watchavideo();

    // Gun shop.
    void Guns_sprites();
    void Gunbuttonclicked();
    void Buy_weapon();
    void Watch_A_Video();
    void Setmygun_Plyerprefs();

    // The four detail bars in the order they are reset and fed; missing ones are skipped.
    std::vector<SceneObject*> detailBars() const;
    // Each bar grows again from 0: its script off, fill 0, script on.
    void resetDetailBars();
    // The gun on display is owned: starting is allowed and the cost and video buttons go.
    void gunOwned();

private:
    void showScreen(std::size_t index);
    bool screenActive(std::size_t index) const;
    // The first active showcase model from `from` on; -1 for none.
    int gunOnDisplay(int from) const;
    void setMusic(bool on);
    void setListener(bool on);
};

} // namespace dh
