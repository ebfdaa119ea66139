/*
 * Builds a small hunt world by hand for tests: Script_Main and the level behaviours on one object,
 * the HUD objects they are wired to, and a player holding one gun per catalogue row. The
 * constructor does all the wiring with Script_Main and the levels disabled, and startHunt sets
 * them going. The other methods write gun ownership to the store or read the outcome back from
 * Script_Main, the guns and the world's events.
 */
#include "HuntFixture.h"

#include <nlohmann/json.hpp>

#include "core/GunCatalogue.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Light.h"

namespace dh::test {

namespace {
// Looked up as type names, so the uneven spelling matters. The constructor adds every entry, which
// lets enabledLevels use each lookup without a null check.
const char* const kLevels[] = {"Level1_script", "Lev2Script",    "Level3_Script", "Level4Script",
                               "Lev5Script",    "Lev6_Script",   "Lev7_Script",   "Lev8_Script",
                               "Lev9_Script",   "Lev10_Script",  "Lev11_Script",  "Lev12_Script",
                               "Lev_13_Script", "Lev_14_script", "Lev_15_Script", "Lev_16script",
                               "Lev_17script",  "Lev_18_Script", "Lev_19Script",  "Lev_20script"};
} // namespace

Hunt::Hunt() {
    w.setPrefs(store.get());

    // Built inactive so the behaviours can be disabled before they first run, as in the scene.
    statics = w.createObject("Static");
    statics->tag = "Static";
    statics->setActive(false);
    main = statics->add<Script_Main>();
    main->setEnabled(false);
    for (const char* level : kLevels)
        statics->addByTypeName(level)->setEnabled(false);

    auto hudObject = [&](const char* name, bool active) {
        SceneObject* o = w.createObject(name);
        o->setActive(active);
        return o;
    };
    main->cf = hudObject("Controls", false);
    main->pausebtn = hudObject("PauseButton", false);
    main->canvas_ = hudObject("Canvas", false);
    main->guielements_ = hudObject("GuiElements", true);
    main->pause_screen = hudObject("PauseScreen", false);
    main->XrayModeBg = hudObject("XrayBackground", true);
    main->XrayMode = hudObject("XrayButton", true);
    main->Tutorial = hudObject("Tutorial", false);
    main->Ui_dinoCount = hudObject("KillLabel", true);
    main->Dinocount = hudObject("KillPanel", false);
    main->Black_Screen = hudObject("BlackScreen", false);
    main->XrayTut = hudObject("XrayHint", true);
    main->SnowParticle_ = hudObject("Snow", false);
    main->Dino_Name = hudObject("DinoName", false);
    main->LevelEnd_ = hudObject("LevelFailed", false);
    main->LevelCmplt_Ui = hudObject("LevelComplete", false);
    SceneObject* filler = hudObject("XrayMeter", true);
    meter = filler->add<Image>();
    meter->setFillAmount(1);
    main->XRay_Filler = filler;
    light = hudObject("Sun", true);
    light->add<Light>();
    main->DirectionLight_ = light;
    main->XrayModeColor = Colour{0.2f, 1.0f, 0.4f, 1};
    main->NormalColor = Colour{1, 1, 1, 1};

    // clicks() counts sound events by this object name, so renaming it would make the count stay
    // at zero.
    SceneObject* btn = hudObject("Btn", true);
    btn->tag = "Btn";
    btn->add<AudioSource>()->clip = "click";

    player = hudObject("Player", false);
    selector = player->add<WeaponSelector>();
    // Slot 0 starts with an object that is in neither guns nor ActualGuns, so loadout() never
    // reports it.
    sceneSlot = w.createObject("SceneGun", player);
    selector->setSlot(0, sceneSlot);
    main->Player_ref = player;
    // guns and ActualGuns fill in row order. kit() indexes guns by catalogue position, so the rows
    // must come in position order.
    for (const GunRow& row : GunCatalogue::rows()) {
        SceneObject* gun = w.createObject("Gun" + std::to_string(row.index), player);
        gun->addByTypeName(gunKindName(row.kind));
        guns.push_back(gun);
        main->ActualGuns.push_back(gun);
    }
    // Comes last, so every reference above is set before the behaviours can wake.
    statics->setActive(true);
}

// Indices count from 1 and must exist in the catalogue, as the lookup is used unchecked.
void Hunt::own(std::initializer_list<int> indices, int value) {
    for (int index : indices)
        store->setInt(GunCatalogue::byIndex(index)->ownershipKey, value);
}

void Hunt::startHunt() {
    main->setEnabled(true);
    frames(1);
}

// Gives numbers from 1 in the order of Guns_: guns[7] followed by guns[0] yields {8, 1}. Entries
// that are not in guns are skipped.
std::vector<int> Hunt::loadout() const {
    std::vector<int> out;
    for (const auto& g : main->Guns_)
        for (std::size_t i = 0; i < guns.size(); ++i)
            if (g.get() == guns[i]) out.push_back(static_cast<int>(i) + 1);
    return out;
}

// Position counts from 0, unlike the indices own() takes. The unchecked cast relies on the
// constructor having added the component of this same kind.
KitGun* Hunt::kit(int position) const {
    return static_cast<KitGun*>(guns[static_cast<std::size_t>(position)]->getByTypeName(
        gunKindName(GunCatalogue::byPosition(position)->kind)));
}

int Hunt::clicks() const {
    int n = 0;
    // The empty defaults let events lacking either key be passed over.
    for (const auto& e : w.events())
        if (e.value("kind", "") == "sound" && e.value("object", "") == "Btn") ++n;
    return n;
}

std::vector<std::string> Hunt::enabledLevels() const {
    std::vector<std::string> out;
    for (const char* level : kLevels)
        if (statics->getByTypeName(level)->enabled()) out.push_back(level);
    return out;
}

} // namespace dh::test
