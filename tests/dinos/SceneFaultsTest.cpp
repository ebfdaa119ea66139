/*
 * Holds the static scene check and the running game to the same list of dinosaur faults. The first
 * test loads each shipped scene and template and turns each message SceneFaults::check returns for
 * a root object into a test failure. The second feeds one deliberately faulty scene to both sides:
 * the check must return six messages in scene order, and a World stepped through the same text
 * must log those same lines once each. Changing the wording of a message on one side alone breaks
 * the second test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "core/Contracts.h"
#include "DinoWorld.h"
#include "dinos/ControllerView.h"
#include "dinos/SceneFaults.h"
#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/SceneLoader.h"

namespace dh::test {
namespace {

namespace fs = std::filesystem;

// Names of the JSON files under assets/<folder>, without the extension, '/' between folders.
std::vector<std::string> shipped(const std::string& folder) {
    std::vector<std::string> names;
    const fs::path root = assetDir() / folder;
    // recursive_directory_iterator throws on a folder that does not exist, so a missing one gives
    // an empty list instead.
    if (!fs::exists(root)) return names;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().extension() == ".json")
            names.push_back(fs::relative(e.path(), root).replace_extension().generic_string());
    // Directory order is unspecified, so sorting keeps the order of failures the same from run to
    // run.
    std::sort(names.begin(), names.end());
    return names;
}

// The engine's own test templates (Test/) use types that only its test binary registers, or are
// made to be refused; every other file must load here to be checked, a misspelt type included.
void cannotCheck(const std::string& file, const std::string& error) {
    // The callers put "scenes/" or "templates/" in front of the name, so a Test folder directly
    // below either one has the slash on both sides that this search needs. ADD_FAILURE does not
    // end the test, so the remaining files are still checked.
    if (file.find("/Test/") == std::string::npos) ADD_FAILURE() << "cannot check " << file << ": " << error;
}

void expectNoFaults(const std::vector<std::unique_ptr<SceneObject>>& roots, const std::string& file) {
    for (const auto& r : roots)
        for (const std::string& f : SceneFaults::check(*r))
            ADD_FAILURE() << file << ": " << f;
}

TEST(DinoSceneFaults, NoShippedSceneOrTemplateHasADinosaurFault) {
    for (const std::string& name : shipped("scenes")) {
        // A fresh scene for each file, so no roots carry over from the one before.
        SceneLoader::Scene scene;
        std::string error;
        if (SceneLoader::loadScene(name, scene, &error))
            expectNoFaults(scene.roots, "scenes/" + name);
        else
            cannotCheck("scenes/" + name, error);
    }
    for (const std::string& name : shipped("templates")) {
        std::string error;
        // A template has a single root; the vector only gives it the shape expectNoFaults takes.
        // instantiate returns null on failure, which is why back() is tested before use.
        std::vector<std::unique_ptr<SceneObject>> roots;
        roots.push_back(SceneLoader::instantiate(name, &error));
        if (roots.back())
            expectNoFaults(roots, "templates/" + name);
        else
            cannotCheck("templates/" + name, error);
    }
}

// Two organs, a goal-walker with no goal, an eater with no spot, a charger with no health, walks to
// nowhere.
const char* const faulty = R"({"objects": [
  {"name": "Static", "tag": "Static",
   "components": [{"type": "Script_Main", "enabled": false, "Player_ref": "#p", "LevelEnd_": "#end"}]},
  {"id": "p", "name": "Player"},
  {"id": "end", "name": "LevelEnd", "active": false},
  {"name": "Rex", "tag": "Dino", "components": [
     {"type": "Default_script", "Special_parts": ["Rex/Brain", "Rex/Heart"], "Health_": 2},
     {"type": "Attacklev5script", "Seperate_": true}],
   "children": [{"name": "Brain"}, {"name": "Heart"}]},
  {"name": "Eater", "tag": "Dino", "components": [{"type": "AttackScript"}]},
  {"name": "Charger", "tag": "Dino", "components": [{"type": "Attack_Player", "Attack_speed": 0.2}]},
  {"name": "Drifter", "components": [{"type": "MoveTheir"}, {"type": "Go_Stright"}]}
]})";

TEST(DinoSceneFaults, EachFaultIsFoundByTheCheckAndLoggedOnceAtRunTime) {
    SceneLoader::Scene scene;
    std::string error;
    ASSERT_TRUE(SceneLoader::parseScene("faulty", faulty, scene, &error)) << error;
    std::vector<std::string> found;
    for (const auto& r : scene.roots)
        for (const std::string& f : SceneFaults::check(*r))
            found.push_back(f);
    // Ordered as the scene lists its objects and, within one object, its components; found is
    // compared element by element, so a change of order in the scene text must be repeated here.
    const std::vector<std::string> expected = {
        "Rex: Default_script: only 2 Special_parts; the X-ray look needs three",
        "Rex: Attacklev5script: no Endpos to walk to",
        "Eater: AttackScript: no Endpos to walk to",
        "Charger: Attack_Player: an attack on a dinosaur without Default_script",
        "Drifter: MoveTheir: no EndTarget to walk to",
        "Drifter: Go_Stright: no End_pos to walk to",
    };
    EXPECT_EQ(found, expected);

    // Drops whatever the parse and the check above may have logged, so only lines from the live
    // run are counted.
    Log::clear();
    World w;
    ASSERT_TRUE(w.loadSceneText("faulty", faulty, &error)) << error;
    auto* rex = w.findByName("Rex")->get<Default_script>();
    // The controller is looked up by type name and held as a plain Component, so its X-ray flag
    // has to be set through the contract below.
    Component* controller = w.findWithTag("Static")->getByTypeName("Script_Main");
    w.step(1.0f / 60);
    // Special_parts has two entries, at indices 0 and 1, so index 2 asks for the absent third one
    // when X-ray is switched on.
    rex->i = 2; // the organ the scene does not have
    contract::Script_Main::X_ray_Node.set(controller, true);
    w.step(1.0f / 60);
    rex->Health_ = 0;
    // Half a second of frames gives a fault that is met on each frame ample chance to be logged
    // again, which the comparison below would catch.
    for (int k = 0; k < 30; ++k)
        w.step(1.0f / 60);
    std::vector<std::string> logged;
    // Keeps exact matches only, so unrelated log lines do no harm, but keeps repeats: a message
    // logged twice makes this list longer than the expected one.
    for (const std::string& line : Log::recent())
        if (std::any_of(expected.begin(), expected.end(), [&](auto& e) { return line == e; }))
            logged.push_back(line);
    // At run time the order depends on when each behaviour meets its fault, so both lists are
    // sorted before they are compared.
    std::sort(logged.begin(), logged.end());
    std::vector<std::string> once = expected;
    std::sort(once.begin(), once.end());
    EXPECT_EQ(logged, once);
    EXPECT_FALSE(w.findByName("Brain", true)->activeSelf()) << "no organ shown for the missing third";
}

} // namespace
} // namespace dh::test
