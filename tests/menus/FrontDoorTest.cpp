/*
 * Plays the opening of the game from outside, as a separate process driven by scripted touches.
 * For each screen size one run dumps the menu's layout, the test turns button rectangles into tap
 * positions, and a second run replays them on an empty store. The exit status, the final scene,
 * the stored choices and the order of scenes then tell whether every tap landed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

#include "GameProcess.h"

namespace {

using dh::test::runGame;

// Returns a pointer into the dump, so the dump must outlive it; null means no object has that
// path.
const nlohmann::json* objectAt(const nlohmann::json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

// A player on a fresh install taps their way from the start scene into a hunt, by screen
// coordinates read from a dump of the same screen size: bonus, play, the first level, the first
// gun, start. The taps must land on the buttons on every screen shape.
TEST(FrontDoorTest, TapsFromAFreshInstallToAStartedLevel) {
    // The process id keeps test runs that happen at the same time out of each other's files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("dh_frontdoor_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const char* size : {"1280x720", "2560x1080", "1024x768"}) {
        const auto layout = runGame({"sim", "--size", size, "--frames", "130", "--dump", "-"});
        ASSERT_EQ(layout.status, 0) << size << ": " << layout.err;
        const auto dump = nlohmann::json::parse(layout.out);
        ASSERT_EQ(dump["scene"], "MainMenu") << size;

        const struct {
            const char* path;
            // Taps start after frame 130, where the layout was taken and the menu is known to be
            // up, and leave a few frames for each screen to change. Claim comes first because the
            // bonus screen covers a fresh install.
            int frame;
        } taps[] = {{"Menu/Bonus/Panel/Claim", 135},
                    {"Menu/Home/Play", 140},
                    {"Menu/LevelSelect/Grid/Level1", 145},
                    {"Menu/GunShop/GunList/Content/Gun1", 150},
                    {"Menu/GunShop/Actions/Start", 160}};
        nlohmann::json script = nlohmann::json::array();
        for (const auto& t : taps) {
            const nlohmann::json* o = objectAt(dump, t.path);
            ASSERT_TRUE(o) << t.path;
            // Most of these buttons sit on screens still hidden at frame 130, so the dump has to
            // give rectangles for hidden objects too.
            ASSERT_TRUE(o->contains("rect") && o->value("button", false)) << t.path;
            const auto& r = (*o)["rect"];
            // A rectangle is x, y, width, height, and the tap goes to its centre: 100, 200, 80, 40
            // gives 140, 220.
            const float x = r[0].get<float>() + r[2].get<float>() / 2, y = r[1].get<float>() + r[3].get<float>() / 2;
            script.push_back({{"frame", t.frame}, {"touch", {x, y}}});
        }
        const std::string scriptFile = (dir / "taps.json").string();
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the game starts.
        std::ofstream(scriptFile) << script.dump();

        // One store per size, so each size begins as a fresh install.
        const std::string store = (dir / (std::string(size) + ".db")).string();
        const auto played = runGame({"sim", "--size", size, "--prefs", store, "--script", scriptFile, "--frames",
                                     "1500", "--until-scene", "GamePlay", "--dump", "-"});
        ASSERT_EQ(played.status, 0) << size << ": " << played.err;
        const auto end = nlohmann::json::parse(played.out);
        EXPECT_EQ(end["scene"], "GamePlay") << size;
        EXPECT_EQ(end["prefs"]["Lev"]["value"], 0) << size;
        // Guns are stored counting from 1 while levels count from 0.
        EXPECT_EQ(end["prefs"]["SelGun"]["value"], 1) << size;
        std::vector<std::string> scenes;
        for (const auto& e : end["events"])
            if (e["kind"] == "scene") scenes.push_back(e["name"]);
        EXPECT_EQ(scenes, (std::vector<std::string>{"Start", "MainMenu", "Loading", "GamePlay"})) << size;
    }
    std::filesystem::remove_all(dir);
}

} // namespace
