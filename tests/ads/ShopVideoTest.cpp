#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "GameProcess.h"

// The shop's "watch a video" as a player meets it: the game starts in its start scene (where the
// ad objects are made), moves on to the menu, and the player taps bonus → play → level 1 → gun 2
// → watch. What the video pays is read from the store and the shop's own label.
namespace {

using dh::test::GameRun;
using dh::test::runGame;
using nlohmann::json;

const char* const kSize = "1280x720";
const char* const kWatch = "Menu/GunShop/Actions/Watch";

const json* objectAt(const json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

json tapOn(const json& dump, const std::string& path, int frame) {
    const json* o = objectAt(dump, path);
    if (!o || !o->contains("rect") || !o->value("button", false))
        throw std::runtime_error("no button to tap at " + path);
    const auto& r = (*o)["rect"];
    const float x = r[0].get<float>() + r[2].get<float>() / 2, y = r[1].get<float>() + r[3].get<float>() / 2;
    return {{"frame", frame}, {"touch", {x, y}}};
}

std::vector<std::string> adCalls(const json& dump) {
    std::vector<std::string> out;
    for (const auto& e : dump["events"]) {
        if (e["kind"] != "ad") continue;
        std::string line = e["network"].get<std::string>();
        line.append(" ").append(e["call"].get<std::string>());
        for (const char* k : {"what", "name", "result"})
            if (e.contains(k)) line.append(" ").append(e[k].get<std::string>());
        out.push_back(line);
    }
    return out;
}

int intPref(const json& dump, const std::string& key) {
    return dump["prefs"].contains(key) ? dump["prefs"][key]["value"].get<int>() : 0;
}

// A store past its first run where gun 2 has had four of its five videos.
std::vector<std::string> fourVideosWatched() {
    std::vector<std::string> set = {"--set", "FirstTime=1"};
    for (int gun = 0; gun < 14; ++gun)
        set.insert(set.end(), {"--set", "Watchavideo" + std::to_string(gun) + "=" + (gun == 1 ? "1" : "5")});
    return set;
}

class ShopVideoTest : public ::testing::Test {
protected:
    // The taps that bring a fresh install to gun 2 in the shop, read from dumps of the same screen
    // size (a screen's buttons have their places before it shows), and the watch button's tap once
    // gun 2 is on display.
    static void SetUpTestSuite() {
        dir = std::filesystem::temp_directory_path() / ("dh_shopvideo_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        const GameRun menu = runGame({"sim", "--size", kSize, "--frames", "130", "--dump", "-"});
        ASSERT_EQ(menu.status, 0) << menu.err;
        const json first = json::parse(menu.out);
        ASSERT_EQ(first["scene"], "MainMenu");
        toShop = json::array({tapOn(first, "Menu/Bonus/Panel/Claim", 135), tapOn(first, "Menu/Home/Play", 140),
                              tapOn(first, "Menu/LevelSelect/Grid/Level1", 145),
                              tapOn(first, "Menu/GunShop/GunList/Content/Gun2", 150)});
        const std::string script = (dir / "shop.json").string();
        std::ofstream(script) << toShop.dump();
        const GameRun shop = runGame({"sim", "--size", kSize, "--script", script, "--frames", "160", "--dump", "-"});
        ASSERT_EQ(shop.status, 0) << shop.err;
        const json shown = json::parse(shop.out);
        coinsInShop = intPref(shown, "TCoins");
        ASSERT_EQ(objectAt(shown, std::string(kWatch) + "/Progress")->value("text", ""), "0/5");
        watchAt = [shown](int frame) { return tapOn(shown, kWatch, frame); };
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(dir); }

    static json run(const std::string& name, const json& script, const std::vector<std::string>& extra) {
        const std::string file = (dir / (name + ".json")).string();
        std::ofstream(file) << script.dump();
        std::vector<std::string> args = {"sim", "--size", kSize, "--script", file, "--frames", "220", "--dump", "-"};
        args.insert(args.end(), extra.begin(), extra.end());
        const GameRun r = runGame(args);
        if (r.status != 0) throw std::runtime_error(name + ": " + r.err);
        return json::parse(r.out);
    }

    static inline std::filesystem::path dir;
    static inline json toShop;
    static inline int coinsInShop = 0;
    static inline std::function<json(int)> watchAt;
};

// Each case taps "watch" at the given frames under one fill of the two networks. A video counts
// only when it was watched to its end, once per video: the menu's once-only flag is cleared before
// each paid reward, so a second video counts again.
TEST_F(ShopVideoTest, AFinishedVideoCountsTowardTheShownGunAndNothingElseDoes) {
    const struct Case {
        const char* name;
        const char* fill;
        std::vector<int> taps;
        json steps; // further script steps
        std::vector<std::string> presets;
        const char* shown; // the ad call that must appear, if any
        int counter;       // "Watchavideo1" at the end
        const char* label;
        bool unlocked;
    } cases[] = {
        {"networkA", R"({"A": {"rewarded": true}})", {165, 185}, json::array(), {}, "A show rewarded", 3, "2/5", false},
        {"fallbackB", R"({"B": {"ready": true}})", {165, 185}, json::array(), {}, "B show rewardedVideo", 3, "2/5",
         false},
        {"skippedB", R"({"B": {"ready": true, "result": "skipped"}})", {165, 185}, json::array(), {},
         "B show rewardedVideo", 5, "0/5", false},
        {"failedB", R"({"B": {"ready": true, "result": "failed"}})", {165}, json::array(), {}, "B show rewardedVideo", 5,
         "0/5", false},
        {"nothingFills", "{}", {165}, json::array(), {}, nullptr, 5, "0/5", false},
        // A skipped video leaves its panel armed; the next one, watched, counts once.
        {"skippedThenWatched", R"({"B": {"ready": true, "result": "skipped"}})", {165, 185},
         json::array({{{"frame", 175}, {"adfill", {{"B", {{"ready", true}}}}}}}), {}, "B show rewardedVideo", 4, "1/5",
         false},
        {"fifthVideoUnlocks", R"({"A": {"rewarded": true}})", {165}, json::array(), fourVideosWatched(),
         "A show rewarded", 1, "4/5", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json script = toShop;
        for (int f : c.taps) script.push_back(watchAt(f));
        for (const auto& s : c.steps) script.push_back(s);
        std::vector<std::string> extra = {"--adfill", c.fill};
        extra.insert(extra.end(), c.presets.begin(), c.presets.end());
        const json dump = run(c.name, script, extra);

        ASSERT_EQ(dump["scene"], "MainMenu");
        const auto calls = adCalls(dump);
        if (c.shown) {
            EXPECT_NE(std::find(calls.begin(), calls.end(), c.shown), calls.end());
        }
        EXPECT_EQ(intPref(dump, "Watchavideo1"), c.counter);
        EXPECT_EQ(objectAt(dump, std::string(kWatch) + "/Progress")->value("text", ""), c.label);
        EXPECT_EQ(intPref(dump, "Pdr"), c.unlocked ? 1 : 0);
        EXPECT_EQ(objectAt(dump, kWatch)->value("activeInHierarchy", true), !c.unlocked);
        EXPECT_EQ(objectAt(dump, "Menu/GunShop/Actions/Buy")->value("activeInHierarchy", true), !c.unlocked);
        // The reward goes to the gun and nowhere else: no coins, no other gun's counter.
        EXPECT_EQ(intPref(dump, "TCoins"), coinsInShop);
        for (int gun = 0; gun < 14; ++gun) {
            if (gun == 1) continue;
            EXPECT_EQ(intPref(dump, "Watchavideo" + std::to_string(gun)), 5) << gun;
        }
    }
}

} // namespace
