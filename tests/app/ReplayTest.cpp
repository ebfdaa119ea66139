/*
 * Runs the game in sim mode with --record, plays the recording back with --replay and requires the
 * two dumps to be equal byte for byte. The sessions come from a script, from the on-screen save
 * button and from the bot. Recording must come first, as the replay and the damaged copies are
 * made from its output in the test's folder. Damaged copies must be refused with status 2 and one
 * line on stderr, with no dump written.
 */
#include <gtest/gtest.h>

#include "GameProcess.h"
#include "TestFolder.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using dh::test::runGame;

class ReplayTest : public dh::test::TestFolder {
protected:

    // Twenty seconds of the first level: the hunt started, walking, turning, firing, reloading and
    // a tap, from a store part-way through the game.
    void record() {
        // The last step is at frame 310 of 1200, so the button pressed there stays held to the end
        // of the run.
        std::ofstream(dir / "play.json") << R"([
            {"frame": 2, "call": "Hunt", "behaviour": "MissionObj_Script"},
            {"frame": 30, "button": "z", "held": true}, {"frame": 40, "axis": "Vertical", "value": 1},
            {"frame": 50, "look": [5, 1]}, {"frame": 51, "look": [0.3, -0.1]}, {"frame": 90, "look": [-3, 0.5]},
            {"frame": 120, "axis": "Vertical", "value": 0}, {"frame": 150, "press": "Reload"},
            {"frame": 160, "touch": [640, 360]}, {"frame": 200, "button": "z", "held": false},
            {"frame": 260, "axis": "Horizontal", "value": -0.5}, {"frame": 300, "look": [40, 0]},
            {"frame": 310, "button": "z", "held": true}])";
        // ASSERT_EQ returns from record() alone and needs a void function. The presets become part
        // of the recording: TCoins=777 is the value that the damaged-file test looks up and turns
        // into a string.
        ASSERT_EQ(runGame({"sim",
                           "--scene",
                           "GamePlay",
                           "--prefs",
                           (dir / "store.db").string(),
                           "--set",
                           "Lev=0",
                           "--set",
                           "SelGun=1",
                           "--set",
                           "Amrif=1",
                           "--set",
                           "TCoins=777",
                           "--seed",
                           "5",
                           "--script",
                           (dir / "play.json").string(),
                           "--seconds",
                           "20",
                           "--record",
                           (dir / "session.replay").string(),
                           "--dump",
                           (dir / "recorded.json").string()})
                      .status,
                  0);
    }
};

TEST_F(ReplayTest, AReplayPlaysBackToAByteIdenticalDump) {
    record();
    ASSERT_EQ(runGame({"sim", "--replay", (dir / "session.replay").string(), "--dump",
                       (dir / "replayed.json").string()})
                  .status,
              0);
    const std::string recorded = readFile(dir / "recorded.json");
    // 20 seconds at 60 frames a second is 1200 frames, so two runs that both stopped early cannot
    // pass as equal.
    ASSERT_NE(recorded.find("\"frame\": 1200"), std::string::npos);
    EXPECT_EQ(readFile(dir / "replayed.json"), recorded);
    // The player's own store was only read at the start; the replay never writes it.
    const auto storeBefore = readFile(dir / "store.db");
    ASSERT_EQ(runGame({"sim", "--replay", (dir / "session.replay").string()}).status, 0);
    EXPECT_EQ(readFile(dir / "store.db"), storeBefore);
}

TEST_F(ReplayTest, AReplayFromAnotherVersionOrDamagedIsRefusedWithOneLine) {
    record();
    const std::string good = readFile(dir / "session.replay");
    // Edits one place and keeps the rest intact, so that the refusal is caused by that edit and
    // nothing else.
    const auto replace = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // Skips two lines, the format line and the JSON header, to reach the first input line. With
    // newlines at offsets 17 and 400 the result is 401, and text inserted there comes before the
    // recorded input.
    const auto inputStart = good.find('\n', good.find('\n') + 1) + 1;
    // The file ends in "end" and a newline, 4 bytes, so dropping 4 removes just the end line and
    // dropping 10 also cuts into what comes before it. The step case turns "dt":v into
    // "dt":5,"x":v, which stays valid JSON with a step of 5. In the order case frame 30 follows
    // frame 40, and 99999 lies past the last frame, 1200.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"another version", replace("\"version\":\"", "\"version\":\"9")},
        {"not a replay", "hello\n"},
        {"empty", ""},
        {"cut short", good.substr(0, good.size() - 10)},
        {"no end line", good.substr(0, good.size() - 4)},
        {"a header that is not JSON", replace("{\"dt\"", "{dt")},
        {"a step out of range", replace("\"dt\":", "\"dt\":5,\"x\":")},
        {"an input line out of order", good.substr(0, inputStart) + "40 P\n30 P\n" + good.substr(inputStart)},
        {"an input line past the last frame", good.substr(0, good.size() - 4) + "99999 P\nend\n"},
        {"a garbled input line", good.substr(0, inputStart) + "7 Q?\n" + good.substr(inputStart)},
        {"a store value of the wrong kind", replace("\"value\":777", "\"value\":\"777\"")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(dir / "bad.replay", std::ios::binary) << c.text;
        const auto run = runGame(
            {"sim", "--replay", (dir / "bad.replay").string(), "--dump", (dir / "out.json").string()});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_FALSE(fs::exists(dir / "out.json"));
    }
    EXPECT_EQ(runGame({"sim", "--replay", (dir / "session.replay").string(), "--bot"}).status, 2);
}

// The loss screen's "save replay", pressed by a tap as a player would: the file lands in the
// "replays" folder beside the store, named after the level and the outcome, and holds the session
// up to the frame before the press, which plays back to the dump of a run stopped right there.
TEST_F(ReplayTest, TheSaveReplayButtonWritesTheSessionUpToItsPress) {
    // The array is left open on purpose: sim() adds the closing bracket, so a further step can be
    // appended to the text first.
    const std::string fail = R"([{"frame": 2, "call": "Hunt", "behaviour": "MissionObj_Script"},
                                 {"frame": 10, "call": "LevelFail_Uifun", "behaviour": "Script_Main"})";
    // Runs one script under its own name and returns the dump. The files are called after the
    // name, so runs do not overwrite one another, and the store comes in through the extra
    // arguments.
    auto sim = [&](const std::string& name, const std::string& script, long frames, std::vector<std::string> more) {
        std::ofstream(dir / (name + ".json")) << script << "]";
        std::vector<std::string> args = {"sim", "--scene", "GamePlay", "--set", "Lev=0", "--set", "SelGun=1",
                                         "--seed", "9", "--script", (dir / (name + ".json")).string(),
                                         "--frames", std::to_string(frames), "--dump",
                                         (dir / (name + "-dump.json")).string()};
        args.insert(args.end(), more.begin(), more.end());
        EXPECT_EQ(runGame(args).status, 0) << name;
        return readFile(dir / (name + "-dump.json"));
    };
    const long press = 230;
    // Stops at frame 229, the last one before the press. The two runs use separate new stores, so
    // nothing the first writes can change the second.
    const std::string before = sim("before", fail, press - 1, {"--prefs", (dir / "before.db").string()});
    // -1 stands for not found; a hidden button is skipped because a tap could not reach it.
    float x = -1, y = -1;
    const nlohmann::json dump = nlohmann::json::parse(before);
    for (const auto& o : dump["objects"])
        if (o["path"] == "FailedScreen/SaveReplay" && o["activeInHierarchy"] == true) {
            // The rectangle is x, y, width, height and the tap goes to its centre: [100, 200, 80,
            // 40] gives (140, 220).
            x = o["rect"][0].get<float>() + o["rect"][2].get<float>() / 2;
            y = o["rect"][1].get<float>() + o["rect"][3].get<float>() / 2;
        }
    ASSERT_GT(x, 0) << "the loss screen shows its save replay button";
    const std::string tap = ", {\"frame\": " + std::to_string(press) + ", \"touch\": [" + std::to_string(x) + ", " +
                            std::to_string(y) + "]}";
    // Runs ten frames past the press, so that the message about the saved file is on screen in the
    // dump.
    const std::string pressed = sim("pressed", fail + tap, press + 10, {"--prefs", (dir / "pressed.db").string()});

    std::vector<fs::path> saved;
    for (const auto& e : fs::directory_iterator(dir / "replays")) saved.push_back(e.path());
    ASSERT_EQ(saved.size(), 1u);
    const std::string name = saved[0].filename().string();
    // Lev=0 appears as level01 in the name: the count there starts at one.
    EXPECT_TRUE(name.starts_with("dinohunt-level01-lost-") && name.ends_with(".replay")) << name;
    EXPECT_NE(pressed.find("SAVED AS " + name), std::string::npos) << "the screen names the file";
    ASSERT_EQ(runGame({"sim", "--replay", saved[0].string(), "--dump", (dir / "replayed.json").string()}).status, 0);
    EXPECT_EQ(readFile(dir / "replayed.json"), before);

    // A run on a store in memory has no folder of its own to save in, and says so.
    const std::string inMemory = sim("memory", fail + tap, press + 1, {});
    EXPECT_NE(inMemory.find("NOT SAVED: no folder to save in"), std::string::npos);
}

// The bot taps the screens' buttons and plays through input only, so its recorded session plays
// back without it to the same dump: a plain level, and the two X-ray levels, where it taps the
// X-ray button too. The won level in the replayed dump can only have come from the recording.
TEST_F(ReplayTest, ABotSessionRecordsAndReplaysToTheSameDump) {
    for (const char* level : {"0", "3", "10"}) {
        SCOPED_TRACE(level);
        const fs::path replay = dir / (std::string(level) + ".replay");
        ASSERT_EQ(runGame({"sim", "--scene", "GamePlay", "--set", std::string("Lev=") + level, "--set", "SelGun=1",
                           "--set", "Amrif=1", "--set", "Sniper=1", "--bot", "--seed", "4", "--seconds", "60",
                           "--record", replay.string(), "--dump", (dir / "bot.json").string()})
                      .status,
                  0);
        ASSERT_EQ(runGame({"sim", "--replay", replay.string(), "--dump", (dir / "replayed.json").string()}).status, 0);
        const std::string played = readFile(dir / "bot.json");
        EXPECT_EQ(readFile(dir / "replayed.json"), played);
        const nlohmann::json dump = nlohmann::json::parse(played);
        bool won = false;
        // Equal dumps alone would also pass for a bot that did nothing, so the level has to be
        // won.
        for (const auto& o : dump["objects"])
            won = won || (o["path"] == "LevelComplete" && o["activeInHierarchy"] == true);
        EXPECT_TRUE(won) << "the bot won the level";
    }
}

} // namespace
