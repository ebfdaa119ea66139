/*
 * Drives the screen shown before a level starts. onActivate turns the saved level index into a row
 * of kPreviews and switches on that row's camera, environment and dinosaurs; Hunt enables the
 * controller and takes the cameras, dinosaurs and text away again. Hunt leaves the environment on.
 * Script_Main is looked up on the same object, and both methods carry on without it.
 */
#include "levels/MissionObj_Script.h"

#include <array>
#include <initializer_list>

#include "core/PrefsKeys.h"
#include "core/SceneNames.h"
#include "gameplay/Script_Main.h"
#include "core/SceneHelpers.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"
#include "platform/World.h"

namespace dh {

namespace {

enum class Envi { Grass, Desert, Snow };

struct Preview {
    Envi envi;
    std::initializer_list<int> dinos;
};

// One row per level index: which camera and environment, and which preview dinosaurs in order.
const std::array<Preview, 20> kPreviews = {{
    {Envi::Grass, {0}},           {Envi::Grass, {1}},           {Envi::Desert, {2, 3}},
    {Envi::Snow, {4, 5}},         {Envi::Grass, {6}},           {Envi::Grass, {7}},
    {Envi::Desert, {8, 9, 10}},   {Envi::Grass, {12, 11, 13}},  {Envi::Grass, {14}},
    {Envi::Desert, {15, 16, 17}}, {Envi::Grass, {18, 19}},      {Envi::Grass, {20, 21, 22}},
    {Envi::Snow, {23, 24, 25}},   {Envi::Desert, {26, 27}},     {Envi::Grass, {28, 29, 30}},
    {Envi::Grass, {31, 32, 33}},  {Envi::Grass, {34, 35, 36, 37}}, {Envi::Desert, {38, 39, 40}},
    {Envi::Grass, {41, 42, 43}},  {Envi::Desert, {44, 45, 46, 47}},
}};

// One more than the highest index in kPreviews, 47; keep the two in step when adding a row.
constexpr std::size_t kPreviewDinos = 48;

} // namespace

void MissionObj_Script::onActivate() {
    // A short list is only logged: the preview goes on, and the loop over row.dinos skips the
    // indices the list lacks.
    if (dinos.size() < kPreviewDinos)
        Log::line("MissionObj_Script: dinos holds " + std::to_string(dinos.size()) + " of the 48 preview dinosaurs");
    // Comes before the index test, so that a level outside the table shows no dinosaurs left on
    // from earlier.
    for (auto& d : dinos) setActive(d, false);
    // The index counts from 0: a stored 2 selects the Desert row with dinosaurs 2 and 3. Without a
    // store the first row is used.
    const int index = world().prefs() ? world().prefs()->getInt(keys::Lev) : 0;
    if (index < 0 || index >= static_cast<int>(kPreviews.size())) return;
    const Preview& row = kPreviews[static_cast<std::size_t>(index)];
    Script_Main* controller = object()->get<Script_Main>();
    switch (row.envi) {
    case Envi::Grass:
        setActive(GrassMissioncam, true);
        if (controller) setActive(controller->GrassEnvi, true);
        break;
    case Envi::Desert:
        setActive(DesertMissioncam, true);
        if (controller) setActive(controller->DesertEnvi, true);
        break;
    case Envi::Snow:
        setActive(Snow_Missioncam, true);
        if (controller) {
            setActive(controller->SnowEnvi, true);
            setActive(controller->SnowParticle_, true);
        }
        break;
    }
    for (int i : row.dinos)
        if (static_cast<std::size_t>(i) < dinos.size()) setActive(dinos[static_cast<std::size_t>(i)], true);
    // Checked apart from kPreviews, because the text list is a field of its own and may be
    // shorter; the label then keeps its old text.
    if (static_cast<std::size_t>(index) < Mission_Obj_.size())
        setLabel(missionobj, Mission_Obj_[static_cast<std::size_t>(index)]);
}

void MissionObj_Script::Hunt() {
    if (auto* controller = object()->get<Script_Main>()) controller->setEnabled(true);
    setActive(GrassMissioncam, false);
    setActive(DesertMissioncam, false);
    setActive(Snow_Missioncam, false);
    for (auto& d : dinos) setActive(d, false);
    // Hides the text's parent, and so everything under it, not just the label.
    if (missionobj && missionobj->parent()) missionobj->parent()->setActive(false);
    // The start sound plays whatever the sound setting says.
    playSoundOnTag(world(), tags::StartTag);
}

DH_REGISTER(MissionObj_Script) {
    t.field("GrassMissioncam", &MissionObj_Script::GrassMissioncam)
        .field("missionobj", &MissionObj_Script::missionobj)
        .field("DesertMissioncam", &MissionObj_Script::DesertMissioncam)
        .field("Snow_Missioncam", &MissionObj_Script::Snow_Missioncam)
        .field("dinos", &MissionObj_Script::dinos)
        .field("Mission_Obj_", &MissionObj_Script::Mission_Obj_)
        .op("Hunt", &MissionObj_Script::Hunt);
}

} // namespace dh
