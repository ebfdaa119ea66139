#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "gameplay/Script_Main.h"
#include "levels/Lev_20script.h"
#include "levels/Level1_script.h"
#include "platform/PrefsStore.h"
#include "platform/World.h"
#include "platform/ui/TextLabel.h"

namespace dh {
namespace {

constexpr float kDt = 1.0f / 60;

// The smallest scene a level behaviour runs in: the controller (left disabled) with its kill label
// and pause button, and the level behaviour enabled by hand.
constexpr const char* kFrameScene = R"({"objects": [
  {"id": "static", "name": "Static", "tag": "Static", "components": [
    {"type": "Script_Main", "enabled": false, "Ui_dinoCount": "#label", "pausebtn": "#pause",
     "LevelCmplt_Ui": "#done"},
    {"type": "Level1_script", "Number_Of_Dinos": 3}]},
  {"id": "label", "name": "KillLabel", "components": [{"type": "TextLabel"}]},
  {"id": "pause", "name": "PauseButton"},
  {"id": "done", "name": "LevelComplete", "active": false}
]})";

TEST(LevelFrame, AReferenceTheSceneLeftEmptyIsGoneFromTheFirstFrame) {
    World w;
    std::string error;
    ASSERT_TRUE(w.loadSceneText("frame", kFrameScene, &error)) << error;
    auto& level = *w.findByName("Static")->get<Level1_script>();
    w.step(kDt);
    EXPECT_TRUE(level.once);
    EXPECT_FALSE(w.findByName("PauseButton", true)->activeSelf());
    EXPECT_EQ(w.findByName("KillLabel")->get<TextLabel>()->text, "0/3");
    EXPECT_TRUE(level.isInvoking("Reload"));

    // The completion fires once: "Reload" comes 2 seconds later and is never scheduled again.
    SceneObject* done = w.findByName("LevelComplete", true);
    for (int i = 0; i < 117; ++i)
        w.step(kDt);
    EXPECT_FALSE(done->activeSelf());
    for (int i = 0; i < 4; ++i)
        w.step(kDt);
    EXPECT_TRUE(done->activeSelf());
    EXPECT_FALSE(level.isInvoking("Reload"));
    Script_Main::Script_Main_Reference->IAmDead = 2;
    w.step(kDt);
    EXPECT_FALSE(level.isInvoking("Reload"));
    EXPECT_EQ(w.findByName("KillLabel")->get<TextLabel>()->text, "2/3")
        << "the label runs on after completion";
}

TEST(LevelFrame, ALevelArrayShorterThanItsLevelUsesIsRefusedAtLoad) {
    constexpr const char* kShort = R"({"objects": [
      {"name": "Static", "tag": "Static", "components": [
        {"type": "Lev_20script", "enabled": false, "Dinos_": ["A", "B", "C"]}]},
      {"name": "A"}, {"name": "B"}, {"name": "C"}]})";
    World w;
    std::string error;
    EXPECT_FALSE(w.loadSceneText("short", kShort, &error));
    EXPECT_NE(error.find("Dinos_ needs 10 entries"), std::string::npos) << error;
    EXPECT_NE(error.find("Static"), std::string::npos) << error;
}

struct GameRun {
    int status = -1;
    std::string out;
};

GameRun runGame(const std::string& args) {
    GameRun r;
    FILE* p = popen(("'" DINOHUNT_BINARY "' " + args + " 2>/dev/null").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        r.out.append(buf.data(), n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

TEST(LevelRuns, TheBotPrintsOneRowPerLevel) {
    const GameRun r = runGame("sim --bot --levels 2-3");
    ASSERT_EQ(r.status, 0);
    int level = 0, shots = 0, kills = 0, head = 0, organ = 0;
    char result[8] = {};
    double seconds = 0;
    std::size_t line = r.out.find('\n');
    ASSERT_NE(line, std::string::npos);
    EXPECT_EQ(r.out.substr(0, line), "level  result  seconds  shots  kills  head  organ");
    for (int expected : {2, 3}) {
        const std::size_t next = r.out.find('\n', line + 1);
        ASSERT_NE(next, std::string::npos);
        const std::string row = r.out.substr(line + 1, next - line - 1);
        ASSERT_EQ(std::sscanf(row.c_str(), "%d %7s %lf %d %d %d %d", &level, result, &seconds, &shots, &kills,
                              &head, &organ),
                  7)
            << row;
        EXPECT_EQ(level, expected);
        EXPECT_STREQ(result, "won");
        EXPECT_GT(seconds, 0);
        EXPECT_GE(shots, kills);
        line = next;
    }
    EXPECT_EQ(line + 1, r.out.size());
}

TEST(LevelRuns, BadLevelRangesAreRefused) {
    for (const char* bad : {"0", "21", "5-3", "x", "1-", "-4", "all,2"}) {
        const GameRun r = runGame(std::string("sim --bot --levels '") + bad + "'");
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_TRUE(r.out.empty()) << bad;
    }
    EXPECT_EQ(runGame("sim --levels 1").status, 2) << "--levels goes with --bot";
    EXPECT_EQ(runGame("sim --bot --levels 1 --dump -").status, 2);
}

} // namespace
} // namespace dh
