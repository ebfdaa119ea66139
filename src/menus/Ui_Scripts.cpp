/*
 * Runs the main menu: its screens, the gun shop, the sound switches and the way into a level.
 * showScreen leaves at most one screen of the list active. In the shop, the first active model in
 * AllGuns_ is the gun on display, and buying, counting videos and saving the selection all go by
 * it, while currentgun drives the button animation and the video label. Coins, ownership and video
 * counters live in the preference store, and ureGunselectionWrong carries the shop's verdict to
 * TouchTostart.
 */
#include "menus/Ui_Scripts.h"

#include <algorithm>

#include "core/BuildSettings.h"
#include "core/GunCatalogue.h"
#include "core/PrefsKeys.h"
#include "core/SceneHelpers.h"
#include "core/SceneNames.h"
#include "core/Contracts.h"
#include "menus/GunDetails_script.h"
#include "menus/MenuPrefs.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/DragScroll.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/web/Network.h"

namespace dh {

// How the other menu scripts reach the menu. It is empty until onCreate sets it, so users test the
// pointer first, and a menu created later takes it over.
Ref<Ui_Scripts> Ui_Scripts::ui_Scri_ref;

namespace {

constexpr std::int32_t kTopUp = 0xFFFFFF;
constexpr std::int32_t kTopUpBelow = 100;
// Videos needed to unlock a gun. The label in onFrame has its "/5" written out, so the two must
// change together.
constexpr std::int32_t kVideosPerGun = 5;
constexpr float kVideoGrowth = 0.2f;
constexpr std::size_t kScreens = 6;

// Positions in UI_ScreensAll, so the scene must list its screens in this order.
enum Screen : std::size_t { Home = 0, LevelSelect = 1, GunShop = 2, Settings = 3, Bonus = 4, Rate = 5 };

void openUrl(World& world, std::string_view url) {
    if (auto* opener = world.system<UrlOpener>()) opener->open(std::string(url));
}

// Null for an empty reference as well as for a missing component, so callers need just one test.
template <class T> T* componentOf(const Ref<SceneObject>& o) {
    return o ? o->get<T>() : nullptr;
}

} // namespace

// Finds the menu by its tag instead of ui_Scri_ref; null when no object has the tag or the one
// found carries no Ui_Scripts.
Ui_Scripts* Ui_Scripts::onUiTag(World& world) {
    SceneObject* ui = world.findWithTag(tags::UI);
    return ui ? ui->get<Ui_Scripts>() : nullptr;
}

void Ui_Scripts::onCreate() {
    // A short scene still runs: the missing screens or guns just never show.
    if (UI_ScreensAll.size() < kScreens)
        Log::line("Ui_Scripts '" + object()->path() + "': UI_ScreensAll has " +
                  std::to_string(UI_ScreensAll.size()) + " screens, the menu needs 6");
    if (AllGuns_.size() < GunCatalogue::kCount)
        Log::line("Ui_Scripts '" + object()->path() + "': AllGuns_ has " + std::to_string(AllGuns_.size()) +
                  " guns, the shop needs 14");
    // The stored flag limits this to the first run; later runs must not put back the video
    // counters that have already gone down.
    if (readInt(world(), keys::FirstTime) == 0) {
        writeInt(world(), keys::FirstTime, 1);
        for (int p = 0; p < GunCatalogue::kCount; ++p) writeInt(world(), keys::watchavideo(p), kVideosPerGun);
    }
    ui_Scri_ref = this;
    // The limit itself is included: a balance of 100 is raised to 16,777,215, while 101 is left
    // alone.
    if (readInt(world(), keys::TCoins) <= kTopUpBelow) writeInt(world(), keys::TCoins, kTopUp);
}

// Picks the first screen and brings the sound switches in line with the store. Back_FromLevelsel
// calls it again, so whatever is added here must bear running more than once.
void Ui_Scripts::onStart() {
    setActive(continuebtn, false);
    setActive(playbtn, true);
    if (readInt(world(), keys::FromWin) != 0) {
        // FromWin asks for the level screen once; left set, it would skip the home screen on the
        // next start as well.
        writeInt(world(), keys::FromWin, 0);
        Play_btn();
    } else if (readInt(world(), keys::Bonus) == 1) {
        showScreen(Home);
    } else {
        // Stored as the bonus screen comes up, so later starts go to Home while the key stays 1.
        writeInt(world(), keys::Bonus, 1);
        showScreen(Bonus);
    }
    // The key works in reverse: 0 means on, and Soundofffun stores 1.
    const bool soundOn = readInt(world(), keys::sound) == 0;
    setListener(soundOn);
    // The switch shows the stored setting, not the one the scene was saved with.
    setActive(SoundOn, !soundOn);
    // SoundOn is active while the sound is off, and soundoff while it is on, just as sound_onfun
    // and Soundofffun leave them.
    setActive(soundoff, soundOn);
    // The key is written only when the promo is shown, so a start without a network leaves it for
    // a later one.
    if (Network::reachable() && readInt(world(), keys::MenuAd) == 0) {
        writeInt(world(), keys::MenuAd, 1);
        setActive(_MenuAdd, true);
    }
}

void Ui_Scripts::onFrame() {
    // Set from the screen each frame, so a change to another screen hides it without further work.
    setActive(GunSelectionShooter, screenActive(GunShop));

    // A counter outside 0..5 (a store written by hand) still shows a count of five.
    if (watchedvideos && currentgun >= 0 && currentgun < GunCatalogue::kCount) {
        // The store counts videos left and the label videos watched: 3 left reads 2/5.
        const std::int32_t left = std::clamp(readInt(world(), keys::watchavideo(currentgun)), 0, kVideosPerGun);
        watchedvideos->text = std::to_string(kVideosPerGun - left) + "/5";
    }
    // With no model active the result is -1, and the name, camera and bars stay as they are.
    const int p = gunOnDisplay(0);
    if (p < 0) return;
    const auto i = static_cast<std::size_t>(p);
    if (i < All_Gun_Names.size()) setLabel(GunNameHold, All_Gun_Names[i]);
    if (Camera_Ui && i < gunplaces.size() && gunplaces[i]) Camera_Ui->setLocalPosition(gunplaces[i]->position());
    for (SceneObject* bar : detailBars()) {
        auto* details = bar->get<GunDetails_script>();
        if (!details) continue;
        details->Index__ = p;
        details->False_all();
        if (i < details->Guns.size()) details->Guns[i] = true;
    }
}

// All screens go off before one goes on, so an index past a short list shows none instead of
// reading outside it.
void Ui_Scripts::showScreen(std::size_t index) {
    for (const auto& screen : UI_ScreensAll) setActive(screen, false);
    if (index < UI_ScreensAll.size()) setActive(UI_ScreensAll[index], true);
}

bool Ui_Scripts::screenActive(std::size_t index) const {
    return index < UI_ScreensAll.size() && UI_ScreensAll[index] && UI_ScreensAll[index]->activeSelf();
}

void Ui_Scripts::Play_btn() {
    showScreen(LevelSelect);
    setActive(GunSelectionShooter, false);
    click(world());
}

void Ui_Scripts::Gun_Selection() {
    showScreen(GunShop);
    setActive(GunSelectionShooter, true);
    click(world());
}

void Ui_Scripts::Settings_() {
    showScreen(Settings);
    click(world());
}

void Ui_Scripts::Claim_btn() {
    showScreen(Home);
}

// The rate screen sends the player to this game's own store page, as the level-complete screen's
// rate button does.
void Ui_Scripts::Rate_ok() {
    showScreen(Rate);
    openUrl(world(), settings::StorePageUrl);
}

// Goes through the whole start sequence rather than straight to Home, so the stored FromWin and
// Bonus keys decide the screen again.
void Ui_Scripts::Back_FromLevelsel() {
    onStart();
    click(world());
}

void Ui_Scripts::Back_FomGunsele() {
    Play_btn();
    click(world());
}

void Ui_Scripts::continuebtn_Fun() {
    setActive(continuebtn, false);
    setActive(playbtn, true);
}

// Goes by the opposite of the flag's name: true means the gun may be used. The selection is stored
// before the scene change, while the models on display can still be read. When the flag is false,
// the press only clicks.
void Ui_Scripts::TouchTostart() {
    if (ureGunselectionWrong) {
        Setmygun_Plyerprefs();
        world().loadScene(std::string(scenes::Loading));
    }
    click(world());
}

void Ui_Scripts::setMusic(bool on) {
    if (auto* music = componentOf<AudioSource>(bgMusic)) music->setEnabled(on);
}

// The listener is looked up on the same object as the music source: this switches everything that
// is heard, while setMusic switches the music alone.
void Ui_Scripts::setListener(bool on) {
    if (auto* listener = componentOf<AudioListener>(bgMusic)) listener->setEnabled(on);
}

// The music choice is not stored, unlike the sound choice, so onStart has nothing to restore for
// it.
void Ui_Scripts::Musiconfun() {
    setActive(Musicon, false);
    setActive(Musicoff, true);
    setMusic(true);
    click(world());
}

void Ui_Scripts::Musicofffun() {
    setActive(Musicon, true);
    setActive(Musicoff, false);
    setMusic(false);
    click(world());
}

void Ui_Scripts::sound_onfun() {
    setActive(SoundOn, false);
    setActive(soundoff, true);
    setListener(true);
    // onStart reads this back to set the listener and both switches.
    writeInt(world(), keys::sound, 0);
    click(world());
}

void Ui_Scripts::Soundofffun() {
    setActive(SoundOn, true);
    setActive(soundoff, false);
    setListener(false);
    writeInt(world(), keys::sound, 1);
    click(world());
}

void Ui_Scripts::More_Games() {
    openUrl(world(), settings::MoreGamesUrl);
}

void Ui_Scripts::watchavideo() {
    Component* ads = contract::AdsScript::type.on(world().findWithTag(tags::Ads));
    // Cleared before the call, so the flag is already false when the ad script starts on the
    // video.
    contract::AdsScript::CoinsEnabled.set(ads, false);
    contract::AdsScript::ShowRewardBasedVideo.call(ads);
}

// Returns the first active model at or after `from`, or -1. Buying and videos search from 1, which
// leaves out the first gun; the name label and the saved selection search from 0. The smaller of
// the two counts is the bound, so a long scene list cannot give a position past the catalogue.
int Ui_Scripts::gunOnDisplay(int from) const {
    const int n = std::min<int>(static_cast<int>(AllGuns_.size()), GunCatalogue::kCount);
    for (int p = from; p < n; ++p)
        if (AllGuns_[static_cast<std::size_t>(p)] && AllGuns_[static_cast<std::size_t>(p)]->activeSelf()) return p;
    return -1;
}

// Leaves out bars that are not set, so callers can use the pointers without a test. They are plain
// pointers, fetched anew for each use rather than kept.
std::vector<SceneObject*> Ui_Scripts::detailBars() const {
    std::vector<SceneObject*> out;
    for (const Ref<SceneObject>* bar : {&accuracy, &firerate, &reloadtime, &magazine})
        if (SceneObject* o = bar->get()) out.push_back(o);
    return out;
}

// Empties the bars for a newly chosen gun. The fill is set to 0 while the bar's script is off, so
// the script comes back on to an empty bar.
void Ui_Scripts::resetDetailBars() {
    for (SceneObject* bar : detailBars()) {
        auto* details = bar->get<GunDetails_script>();
        if (details) details->setEnabled(false);
        if (auto* image = bar->get<Image>()) image->setFillAmount(0);
        if (details) details->setEnabled(true);
    }
}

// Reached when the chosen gun turns out to be owned, after a purchase and after the last video: it
// lets TouchTostart go ahead and takes both offers off the screen.
void Ui_Scripts::gunOwned() {
    ureGunselectionWrong = true;
    setActive(Cost_gun_btn, false);
    setActive(watchtoUnlock, false);
}

void Ui_Scripts::Guns_sprites() {
    for (const auto& sprite : Gunssprites) setActive(sprite, false);
}

// Puts every button back to rest, then animates the Nextbutton belonging to the current gun's
// button. currentgun must be set before the call.
void Ui_Scripts::Gunbuttonclicked() {
    for (const auto& button : Gunbuttons)
        if (auto* animator = componentOf<Animator>(button)) animator->play("New State");
    // The buttons are already reset by now, so a number out of range leaves them all at rest.
    if (currentgun < 0 || static_cast<std::size_t>(currentgun) >= Gunbuttons.size()) return;
    auto* drag = componentOf<DragScroll>(Gunbuttons[static_cast<std::size_t>(currentgun)]);
    if (auto* animator = drag ? componentOf<Animator>(drag->Nextbutton) : nullptr) animator->play("move");
}

void Ui_Scripts::Buy_weapon() {
    const GunRow* gun = GunCatalogue::byPosition(gunOnDisplay(1));
    // A gun without a price in the catalogue cannot be bought here; the press just clicks.
    if (gun && gun->price) {
        const std::int32_t coins = readInt(world(), keys::TCoins);
        // Having exactly the price is enough: 500 coins buy a gun at 500 and leave 0.
        if (coins >= *gun->price) {
            writeInt(world(), keys::TCoins, coins - *gun->price);
            writeInt(world(), gun->ownershipKey, 1);
            gunOwned();
        }
    }
    click(world());
}

// Counts one video toward the gun on display and unlocks it on the last. `once` lets one call
// through; while it stays true, further calls only click.
void Ui_Scripts::Watch_A_Video() {
    if (once) {
        click(world());
        return;
    }
    once = true;
    const GunRow* gun = GunCatalogue::byPosition(gunOnDisplay(1));
    if (!gun) {
        click(world());
        return;
    }
    // Makes the video label in onFrame show the counter of the gun that is being unlocked.
    currentgun = gun->position;
    // Guns with an extra key gain 0.2 for each counted video, the unlocking one included, so five
    // videos add 1.0 in all.
    if (gun->videoExtraKey)
        writeFloat(world(), *gun->videoExtraKey, readFloat(world(), *gun->videoExtraKey) + kVideoGrowth);
    const std::string counter = gun->videoCounterKey();
    const std::int32_t left = readInt(world(), counter);
    // From 5 the counter goes to 4, 3, 2 and 1 over four videos, and the fifth finds 1 left and
    // grants the gun, leaving the counter at 1. A counter of 0 or below grants it at once.
    if (left > 1) {
        writeInt(world(), counter, left - 1);
    } else {
        writeInt(world(), gun->ownershipKey, 1);
        gunOwned();
    }
    click(world());
}

// Stores the row's index, which is a separate field from the position used to find the row. With
// no gun on display, the earlier selection stays in the store.
void Ui_Scripts::Setmygun_Plyerprefs() {
    if (const GunRow* gun = GunCatalogue::byPosition(gunOnDisplay(0))) writeInt(world(), keys::SelGun, gun->index);
}

// These strings are the names the members are registered under, so renaming a member in C++ must
// leave its string as it is.
DH_REGISTER(Ui_Scripts) {
    t.field("UI_ScreensAll", &Ui_Scripts::UI_ScreensAll)
        .field("GunSelectionShooter", &Ui_Scripts::GunSelectionShooter)
        .field("Musicon", &Ui_Scripts::Musicon)
        .field("Musicoff", &Ui_Scripts::Musicoff)
        .field("SoundOn", &Ui_Scripts::SoundOn)
        .field("soundoff", &Ui_Scripts::soundoff)
        .field("bgMusic", &Ui_Scripts::bgMusic)
        .field("ureGunselectionWrong", &Ui_Scripts::ureGunselectionWrong)
        .field("Mm_dino1", &Ui_Scripts::Mm_dino1)
        .field("Mm_Dino2", &Ui_Scripts::Mm_Dino2)
        .field("Mm_dino3", &Ui_Scripts::Mm_dino3)
        .field("playbtn", &Ui_Scripts::playbtn)
        .field("continuebtn", &Ui_Scripts::continuebtn)
        .field("_MenuAdd", &Ui_Scripts::_MenuAdd)
        .field("mylevels", &Ui_Scripts::mylevels)
        .field("once", &Ui_Scripts::once)
        .field("AllGuns_", &Ui_Scripts::AllGuns_)
        .field("gunplaces", &Ui_Scripts::gunplaces)
        .field("Gunssprites", &Ui_Scripts::Gunssprites)
        .field("Cost_gun_btn", &Ui_Scripts::Cost_gun_btn)
        .field("All_Gun_Names", &Ui_Scripts::All_Gun_Names)
        .field("GunNameHold", &Ui_Scripts::GunNameHold)
        .field("Camera_Ui", &Ui_Scripts::Camera_Ui)
        .field("accuracy", &Ui_Scripts::accuracy)
        .field("firerate", &Ui_Scripts::firerate)
        .field("reloadtime", &Ui_Scripts::reloadtime)
        .field("magazine", &Ui_Scripts::magazine)
        .field("watchtoUnlock", &Ui_Scripts::watchtoUnlock)
        .field("watchedvideos", &Ui_Scripts::watchedvideos)
        .field("currentgun", &Ui_Scripts::currentgun)
        .field("Gunbuttons", &Ui_Scripts::Gunbuttons)
        .op("Play_btn", &Ui_Scripts::Play_btn)
        .op("Gun_Selection", &Ui_Scripts::Gun_Selection)
        .op("Settings_", &Ui_Scripts::Settings_)
        .op("Claim_btn", &Ui_Scripts::Claim_btn)
        .op("Rate_ok", &Ui_Scripts::Rate_ok)
        .op("Back_FromLevelsel", &Ui_Scripts::Back_FromLevelsel)
        .op("Back_FomGunsele", &Ui_Scripts::Back_FomGunsele)
        .op("continuebtn_Fun", &Ui_Scripts::continuebtn_Fun)
        .op("TouchTostart", &Ui_Scripts::TouchTostart)
        .op("Musiconfun", &Ui_Scripts::Musiconfun)
        .op("Musicofffun", &Ui_Scripts::Musicofffun)
        .op("sound_onfun", &Ui_Scripts::sound_onfun)
        .op("Soundofffun", &Ui_Scripts::Soundofffun)
        .op("More_Games", &Ui_Scripts::More_Games)
        .op("watchavideo", &Ui_Scripts::watchavideo)
        .op("Guns_sprites", &Ui_Scripts::Guns_sprites)
        .op("Gunbuttonclicked", &Ui_Scripts::Gunbuttonclicked)
        .op("Buy_weapon", &Ui_Scripts::Buy_weapon)
        .op("Watch_A_Video", &Ui_Scripts::Watch_A_Video)
        .op("Setmygun_Plyerprefs", &Ui_Scripts::Setmygun_Plyerprefs);
}

} // namespace dh
