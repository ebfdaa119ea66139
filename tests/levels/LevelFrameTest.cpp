/*
 * Checks level behaviours from two sides. The LevelFrame tests load tiny scenes from JSON text
 * into a World and step it by hand, which pins down the frame in which a level completes and what
 * the loader refuses. The LevelRuns tests start the game through runGame with command-line
 * arguments and judge it by exit status, printed text and the report page it writes. Nothing is
 * shared between tests except the frame length and the file reader.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "GameProcess.h"
#include "gameplay/Script_Main.h"
#include "levels/Lev_20script.h"
#include "levels/Level1_script.h"
#include "platform/PrefsStore.h"
#include "platform/World.h"
#include "platform/ui/TextLabel.h"

namespace dh {
namespace {

// The frame counts below rest on this length: 60 steps make one second of game time.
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

// Level1_script gets no dinosaur references from this scene, and an empty reference counts as a
// dead dinosaur. The level therefore completes in its very first step, with no kills on the label:
// "0/3", where 3 is the scene's Number_Of_Dinos.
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
    // Reload was scheduled in the first step and is due 120 steps later. After 117 more steps 1.95
    // s have passed and the screen must still be hidden; 4 further steps make 121, about 2.02 s,
    // and it must be up. The gap on both sides leaves room for rounding in the summed frame times.
    for (int i = 0; i < 117; ++i)
        w.step(kDt);
    EXPECT_FALSE(done->activeSelf());
    for (int i = 0; i < 4; ++i)
        w.step(kDt);
    EXPECT_TRUE(done->activeSelf());
    EXPECT_FALSE(level.isInvoking("Reload"));
    // Changing the kill count by hand gives the level a fresh frame to react to: the label must
    // follow it, yet Reload must stay unscheduled.
    Script_Main::Script_Main_Reference->IAmDead = 2;
    w.step(kDt);
    EXPECT_FALSE(level.isInvoking("Reload"));
    EXPECT_EQ(w.findByName("KillLabel")->get<TextLabel>()->text, "2/3")
        << "the label runs on after completion";
}

// The component is disabled, so the refusal has to come from the loader and not from the level's
// own first frame. The message must name both the field and the object, since those are what a
// scene editor needs to find the short array.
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

using test::GameRun;
using test::runGame;

// Returns an empty string when the file cannot be opened, so a caller's check for emptiness covers
// a missing page as well as a blank one.
std::string readAll(const std::string& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        std::array<char, 4096> buf;
        std::size_t n;
        // A short read is kept by its real length n, and 0 ends the loop: 5000 bytes arrive as
        // 4096, then 904, then 0.
        while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0)
            text.append(buf.data(), n);
        std::fclose(f);
    }
    return text;
}

TEST(LevelRuns, TheBotPrintsOneRowPerLevelAndLoadoutAndWritesThePage) {
    const std::string page = ::testing::TempDir() + "dh_balance.html";
    // A page left by an earlier run would satisfy the checks below even if this run wrote nothing.
    std::remove(page.c_str());
    const GameRun r = runGame({"sim", "--bot", "--levels", "2-3", "--seeds", "2", "--report", page});
    ASSERT_EQ(r.status, 0);
    // Offset of the first unread character in the output. Each line is cut out up to its newline
    // and the offset moves one past it, so the rows must come in exactly this order.
    std::size_t line = 0;
    for (const char* loadout : {"free", "all"}) {
        std::size_t next = r.out.find('\n', line);
        ASSERT_NE(next, std::string::npos);
        EXPECT_EQ(r.out.substr(line, next - line), std::string("loadout ") + loadout + ", 2 seeds");
        line = next + 1;
        next = r.out.find('\n', line);
        EXPECT_EQ(r.out.substr(line, next - line),
                  "level   wins  median s  worst s  shots  accuracy  head  organ  closest call");
        line = next + 1;
        for (int expected : {2, 3}) {
            next = r.out.find('\n', line);
            ASSERT_NE(next, std::string::npos);
            const std::string row = r.out.substr(line, next - line);
            int level = 0, wins = 0, runs = 0;
            double median = 0, worst = 0, shots = 0;
            // Six conversions must succeed: a row starting "2 2/2" fills level, wins and runs,
            // then come median, worst and shots. The columns after those are not parsed.
            ASSERT_EQ(std::sscanf(row.c_str(), "%d %d/%d %lf %lf %lf", &level, &wins, &runs, &median, &worst, &shots),
                      6)
                << row;
            EXPECT_EQ(level, expected);
            EXPECT_EQ(runs, 2);
            EXPECT_EQ(wins, 2) << row;
            EXPECT_GT(median, 0);
            EXPECT_GE(worst, median);
            EXPECT_GE(shots, 1);
            // The second level's only threat is the feeder; the third's are chargers.
            EXPECT_NE(row.find(expected == 2 ? "food " : " m"), std::string::npos) << row;
            line = next + 1;
        }
    }
    // The offset stands at the end only if no text follows the last row.
    EXPECT_EQ(line, r.out.size());

    const std::string html = readAll(page);
    ASSERT_FALSE(html.empty());
    // Searching backwards from position 0 can match only at the very start, so this tests a
    // prefix.
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(html.find("<svg"), std::string::npos);
    EXPECT_NE(html.find("Loadout free"), std::string::npos);
    EXPECT_NE(html.find("Loadout all"), std::string::npos);
    // Readable offline: nothing is fetched and nothing runs.
    for (const char* outside : {"<script", "http:", "https:", "src=", "@import"})
        EXPECT_EQ(html.find(outside), std::string::npos) << outside;
}

TEST(LevelRuns, BadLevelRangesAreRefused) {
    // Covers numbers outside levels 1 to 20, a reversed range, an unfinished one, and text that is
    // no number. Each must end with status 2 before any row is printed.
    for (const char* bad : {"0", "21", "5-3", "x", "1-", "-4", "all,2"}) {
        const GameRun r = runGame({"sim", "--bot", "--levels", bad});
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_TRUE(r.out.empty()) << bad;
    }
    EXPECT_EQ(runGame({"sim", "--levels", "1"}).status, 2) << "--levels goes with --bot";
    EXPECT_EQ(runGame({"sim", "--bot", "--levels", "1", "--dump", "-"}).status, 2);
    // Each entry is appended to a command that is otherwise complete, so the option itself is what
    // gets refused. The unwritable report path must be noticed before the bot's rows are printed,
    // because the output has to be empty there too.
    const std::vector<std::vector<std::string>> badOptions = {
        {"--seeds", "0"}, {"--seeds", "1001"}, {"--seeds", "x"},  {"--loadout", "gold"},
        {"--loadout"},    {"--report", "/nonexistent/dir/r.html"}, {"--report"}};
    for (const auto& bad : badOptions) {
        std::vector<std::string> args = {"sim", "--bot", "--levels", "1"};
        args.insert(args.end(), bad.begin(), bad.end());
        const GameRun r = runGame(args);
        EXPECT_EQ(r.status, 2) << bad.front();
        EXPECT_TRUE(r.out.empty()) << bad.front();
    }
    EXPECT_EQ(runGame({"sim", "--bot", "--seeds", "2"}).status, 2) << "--seeds goes with --levels";
}

} // namespace
} // namespace dh
