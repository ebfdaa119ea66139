/*
 * Runs a mission from loadout to outcome screen and keeps state that other behaviours read.
 * Activation builds Guns_ from the preferences, opens the HUD and enables one level behaviour;
 * onStart then shows the first gun, so it relies on activation having run. Each frame X_ray_Node
 * drives the light's colour and the meter, and XrayLook reads the same flag through the static
 * reference. The buttons change visibility, clock scale and preferences, and pass the next mission
 * to the main menu through keys::Lev and keys::FromWin.
 */
#include "gameplay/Script_Main.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/BuildSettings.h"
#include "core/Contracts.h"
#include "core/GunCatalogue.h"
#include "core/PrefsKeys.h"
#include "core/SceneHelpers.h"
#include "core/SceneNames.h"
#include "platform/PrefsStore.h"
#include "platform/World.h"
#include "platform/audio/AudioSource.h"
#include "platform/kits/weapons/KitGun.h"
#include "platform/kits/weapons/WeaponSelector.h"
#include "platform/render/Light.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Image.h"

namespace dh {

Ref<Script_Main> Script_Main::Script_Main_Reference;

namespace {

struct LevelRow {
    const TypeName& behaviour;
    bool xrayButton;
    bool tutorial;
};

// By "Lev": the level behaviour to enable, whether the X-ray button exists, whether the tutorial shows.
namespace c = contract;
// The row number is the stored level, so the order is part of the saved data: Lev 3 is the fourth
// row, Level4Script with the X-ray button. A new row also needs kLastLevel raised.
const std::array<LevelRow, 20> kLevels = {{
    {c::Level1_script::type, false, true},   {c::Lev2Script::type, false, true},
    {c::Level3_Script::type, false, false},  {c::Level4Script::type, true, false},
    {c::Lev5Script::type, false, false},     {c::Lev6_Script::type, false, false},
    {c::Lev7_Script::type, false, false},    {c::Lev8_Script::type, false, false},
    {c::Lev9_Script::type, false, false},    {c::Lev10_Script::type, false, false},
    {c::Lev11_Script::type, true, false},    {c::Lev12_Script::type, false, false},
    {c::Lev_13_Script::type, false, false},  {c::Lev_14_script::type, false, false},
    {c::Lev_15_Script::type, false, false},  {c::Lev_16script::type, false, false},
    {c::Lev_17script::type, false, false},   {c::Lev_18_Script::type, false, false},
    {c::Lev_19Script::type, false, false},   {c::Lev_20script::type, false, false},
}};

// Both rates are per frame, not per second: a full meter lasts about 833 frames and an empty one
// needs about 1000 to fill.
constexpr float kXrayDrain = 0.0012f;
constexpr float kXrayRefill = 0.001f;
constexpr int kLastLevel = 19;
constexpr std::int32_t kVideoCoins = 1000;
// Without a preferences store reads give 0 and the two writers below do nothing, so callers need
// no check of their own.
std::int32_t readInt(const World& w, std::string_view key) {
    return w.prefs() ? w.prefs()->getInt(key) : 0;
}

void writeInt(const World& w, std::string_view key, std::int32_t value) {
    if (w.prefs()) w.prefs()->setInt(key, value);
}

void addInt(const World& w, std::string_view key, std::int32_t delta) {
    if (w.prefs()) w.prefs()->addInt(key, delta);
}

} // namespace

void Script_Main::onCreate() {
    Script_Main_Reference = this;
}

void Script_Main::onActivate() {
    Change_Gun();
    setActive(cf, true);
    setActive(pausebtn, true);
    setActive(Dinocount, true);
    setActive(canvas_, true);
    if (Player_ref) Player_ref->root()->setActive(true);

    const std::int32_t lev = readInt(world(), keys::Lev);
    // A level outside 0 to 19 leaves the HUD up but starts no level behaviour; unchecked, the
    // index would run past the table.
    if (lev < 0 || lev >= static_cast<std::int32_t>(kLevels.size())) return;
    const LevelRow& row = kLevels[static_cast<std::size_t>(lev)];
    row.behaviour.enable(object(), true);
    setActive(XrayModeBg, row.xrayButton);
    setActive(XrayMode, row.xrayButton);
    if (row.tutorial) setActive(Tutorial, true);
}

void Script_Main::onStart() {
    for (const auto& gun : ActualGuns)
        setActive(gun, false);
    // Change_Gun puts the selected gun first if it is owned, so the mission opens with it;
    // otherwise the first owned gun in catalogue order shows.
    if (!Guns_.empty()) setActive(Guns_[0], true);
    setActive(Black_Screen, true);
}

void Script_Main::onFrame() {
    // Read once before the meter moves, so when the meter runs out the light keeps its X-ray
    // colour for this frame and changes back on the next.
    const bool on = X_ray_Node;
    if (auto* light = DirectionLight_ ? DirectionLight_->get<Light>() : nullptr)
        light->colour = on ? XrayModeColor : NormalColor;
    if (auto* meter = XRay_Filler ? XRay_Filler->get<Image>() : nullptr) {
        // The clamp yields an exact zero for the test below: 0.0005 left minus 0.0012 becomes 0,
        // and the view goes off.
        meter->setFillAmount(std::clamp(meter->fillAmount() + (on ? -kXrayDrain : kXrayRefill), 0.0f, 1.0f));
        if (meter->fillAmount() == 0.0f) X_ray_Node = false;
    }
    setActive(Dino_Name, Player_ref && Player_ref->root()->activeSelf());
}

void Script_Main::Pause_() {
    setActive(cf, false);
    setActive(pausebtn, false);
    setActive(canvas_, false);
    setActive(guielements_, false);
    setActive(pause_screen, true);
    // Scale 0 halts game time until Resume_pause, Home_ or Restart_ puts it back to 1.
    world().setClockScale(0);
    click();
}

void Script_Main::Resume_pause() {
    world().setClockScale(1);
    setActive(cf, true);
    setActive(pausebtn, true);
    setActive(canvas_, true);
    setActive(guielements_, true);
    setActive(pause_screen, false);
    click();
}

void Script_Main::Home_() {
    world().loadScene(std::string(scenes::MainMenu));
    // Leaving from the pause screen skips Resume_pause, so the clock is set running again here.
    world().setClockScale(1);
    click();
}

void Script_Main::Restart_() {
    world().loadScene(std::string(scenes::MainMenu));
    // Lev is left alone, so the same level stays stored; Next_level loads the same scene but
    // writes 1 here.
    writeInt(world(), keys::FromWin, 0);
    world().setClockScale(1);
    click();
}

void Script_Main::Next_level() {
    const std::int32_t lev = readInt(world(), keys::Lev);
    // Stops at the last row: 18 becomes 19, but 19 stays 19, so winning the last level does not
    // step past kLevels.
    if (lev != kLastLevel) addInt(world(), keys::Lev, 1);
    click();
    writeInt(world(), keys::FromWin, 1);
    world().loadScene(std::string(scenes::MainMenu));
}

void Script_Main::Levelcmp_UI() {
    OffGunsAll();
    setActive(LevelCmplt_Ui, true);
}

void Script_Main::LevelFail_Uifun() {
    OffGunsAll();
    setActive(LevelEnd_, true);
}

void Script_Main::Xary_() {
    if (xray != 0) {
        X_ray_Node = false;
        xray = 0;
    } else {
        xray = 1;
        X_ray_Node = true;
    }
    click();
    setActive(XrayTut, false);
}

void Script_Main::watchavideo() {
    Component* ads = contract::AdsScript::type.on(world().findWithTag(tags::Ads));
    // Set before the video is requested, so the flag already stands when the call arrives.
    contract::AdsScript::CoinsEnabled.set(ads, true);
    contract::AdsScript::ShowRewardBasedVideo.call(ads);
}

void Script_Main::WatchAVideo_ToCoins() {
    addInt(world(), keys::TCoins, kVideoCoins);
}

void Script_Main::More_Games() {
    if (auto* opener = world().system<UrlOpener>()) opener->open(std::string(settings::MoreGamesUrl));
}

// The store is read afresh for every gun, as the shop may have written it since.
void Script_Main::Change_Gun() {
    Selected_Gun_ShouldFirst();
    // Guns and catalogue rows are paired by position, so the shorter of the two sets the limit and
    // neither is read past its end.
    const std::size_t n = std::min<std::size_t>(ActualGuns.size(), GunCatalogue::kCount);
    for (std::size_t i = 0; i < n; ++i) {
        const GunRow& row = GunCatalogue::rows()[i];
        // The selected gun is skipped because the call above has already added it. With rows 0, 2
        // and 3 owned and SelGun at 2, Guns_ gains 2, then 0, then 3.
        if (readInt(world(), row.ownershipKey) == 1 && readInt(world(), keys::SelGun) != row.index)
            Guns_.push_back(ActualGuns[i]);
    }
}

void Script_Main::Selected_Gun_ShouldFirst() {
    const std::size_t n = std::min<std::size_t>(ActualGuns.size(), GunCatalogue::kCount);
    for (std::size_t i = 0; i < n; ++i) {
        const GunRow& row = GunCatalogue::rows()[i];
        // A selected gun that is not owned matches nothing, and the selector's slot 0 is then left
        // as it was.
        if (readInt(world(), row.ownershipKey) == 1 && readInt(world(), keys::SelGun) == row.index) {
            Guns_.push_back(ActualGuns[i]);
            if (auto* selector = Player_ref ? Player_ref->get<WeaponSelector>() : nullptr)
                selector->setSlot(0, ActualGuns[i].get());
        }
    }
}

void Script_Main::Change_Gun_Fun() {
    // An empty loadout has nothing to show.
    if (Guns_.empty()) return;
    // Steps through the loadout and wraps: three guns go 0, 1, 2, 0. A gunval outside the list,
    // such as 7, also restarts at 0, which keeps the index below valid.
    if (gunval + 1 == static_cast<std::int32_t>(Guns_.size()) || gunval < 0 ||
        gunval >= static_cast<std::int32_t>(Guns_.size()))
        gunval = 0;
    else
        gunval += 1;
    for (const auto& gun : Guns_)
        setActive(gun, false);
    setActive(Guns_[static_cast<std::size_t>(gunval)], true);
}

void Script_Main::OffGunsAll() {
    for (const auto& gun : Guns_)
        setActive(gun, false);
}

void Script_Main::GunReload(std::int32_t Current_gun) {
    // The argument is only a fallback: an active gun overrides it, and if several are active the
    // highest position wins.
    for (std::size_t i = 0; i < ActualGuns.size(); ++i)
        if (ActualGuns[i] && ActualGuns[i]->activeSelf()) Current_gun = static_cast<std::int32_t>(i);
    const GunRow* row = GunCatalogue::byPosition(Current_gun);
    // The catalogue and the scene's list may differ in length, so the position must fit both. A
    // negative one becomes a huge size_t and fails the second test as well.
    if (!row || static_cast<std::size_t>(Current_gun) >= ActualGuns.size()) return;
    SceneObject* gun = ActualGuns[static_cast<std::size_t>(Current_gun)].get();
    // The row's kind names the behaviour to look for; if that is not a KitGun the cast gives null
    // and nothing reloads.
    if (auto* kit = gun ? dynamic_cast<KitGun*>(gun->getByTypeName(gunKindName(row->kind))) : nullptr)
        kit->reload();
}

// The dh:: is needed: a bare click would find this member first, which takes no argument.
void Script_Main::click() { dh::click(world()); }

DH_REGISTER(Script_Main) {
    t.field("Player_ref", &Script_Main::Player_ref)
        .field("I_Am_Bullet", &Script_Main::I_Am_Bullet)
        .field("LevelCmplt_Ui", &Script_Main::LevelCmplt_Ui)
        .field("ActualGuns", &Script_Main::ActualGuns)
        .field("gunval", &Script_Main::gunval)
        .field("X_ray_Node", &Script_Main::X_ray_Node)
        .field("DirectionLight_", &Script_Main::DirectionLight_)
        .field("LevelEnd_", &Script_Main::LevelEnd_)
        .field("XrayModeColor", &Script_Main::XrayModeColor)
        .field("NormalColor", &Script_Main::NormalColor)
        .field("XRay_Filler", &Script_Main::XRay_Filler)
        .field("GrassEnvi", &Script_Main::GrassEnvi)
        .field("SnowEnvi", &Script_Main::SnowEnvi)
        .field("DesertEnvi", &Script_Main::DesertEnvi)
        .field("Places", &Script_Main::Places)
        .field("cf", &Script_Main::cf)
        .field("pausebtn", &Script_Main::pausebtn)
        .field("canvas_", &Script_Main::canvas_)
        .field("guielements_", &Script_Main::guielements_)
        .field("pause_screen", &Script_Main::pause_screen)
        .field("XrayModeBg", &Script_Main::XrayModeBg)
        .field("XrayMode", &Script_Main::XrayMode)
        .field("Tutorial", &Script_Main::Tutorial)
        .field("Ui_dinoCount", &Script_Main::Ui_dinoCount)
        .field("Dinocount", &Script_Main::Dinocount)
        .field("IAmDead", &Script_Main::IAmDead)
        .field("Headshots", &Script_Main::Headshots)
        .field("Lungshot", &Script_Main::Lungshot)
        .field("Brainshot", &Script_Main::Brainshot)
        .field("Heartshot", &Script_Main::Heartshot)
        .field("Guns_", &Script_Main::Guns_)
        .field("Black_Screen", &Script_Main::Black_Screen)
        .field("XrayTut", &Script_Main::XrayTut)
        .field("SnowParticle_", &Script_Main::SnowParticle_)
        .field("Dino_Name", &Script_Main::Dino_Name)
        .field("xray", &Script_Main::xray);
    t.op("Pause_", &Script_Main::Pause_)
        .op("Resume_pause", &Script_Main::Resume_pause)
        .op("Home_", &Script_Main::Home_)
        .op("Restart_", &Script_Main::Restart_)
        .op("Next_level", &Script_Main::Next_level)
        .op("Levelcmp_UI", &Script_Main::Levelcmp_UI)
        .op("LevelFail_Uifun", &Script_Main::LevelFail_Uifun)
        .op("Xary_", &Script_Main::Xary_)
        .op("watchavideo", &Script_Main::watchavideo)
        .op("WatchAVideo_ToCoins", &Script_Main::WatchAVideo_ToCoins)
        .op("More_Games", &Script_Main::More_Games)
        .op("Change_Gun", &Script_Main::Change_Gun)
        .op("Selected_Gun_ShouldFirst", &Script_Main::Selected_Gun_ShouldFirst)
        .op("Change_Gun_Fun", &Script_Main::Change_Gun_Fun)
        .op("OffGunsAll", &Script_Main::OffGunsAll)
        .op("GunReload", &Script_Main::GunReload);
}

} // namespace dh
