/*
 * Starts the game's commands, mainly sim, and judges them by exit status, stdout, stderr, the JSON
 * dump and the store file. A good run gives status 0 and a repeatable dump; bad input gives one
 * line on stderr and status 2, and leaves the store's keys as they were. The fixture gives a test
 * its own temporary folder, and the store is read through SQLite directly instead of through the
 * game. The second namespace block turns the ad events of a dump into text lines, so that call and
 * frame can be compared as strings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <sqlite3.h>

#include "GameProcess.h"
#include "support/SmallDisk.h"

namespace {

using dh::test::GameRun;
using dh::test::runGame;

// A missing file gives an empty string, not an error, so a comparison of two files needs a check
// that they are not empty.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class SimTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folder. The folder is removed first because a crashed run can leave one behind
        // under a reused id.
        dir = std::filesystem::temp_directory_path() /
              ("dh_sim_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string file(const std::string& name) const { return (dir / name).string(); }
    std::filesystem::path dir;
};

TEST_F(SimTest, DumpsTheSceneTheStoreAndTheClock) {
    // A scene that stays put: the start scene moves on to the menu.
    GameRun r = runGame({"sim", "--scene", "TestSmall", "--prefs", file("p.db"), "--set", "Lev=3", "--setf", "G4=0.2",
                     "--sets", "Name=x", "--frames", "120", "--dump", "-"});
    ASSERT_EQ(r.status, 0);
    // With --dump - the JSON goes to stdout, so stdout must hold nothing else for the parse to
    // succeed.
    auto dump = nlohmann::json::parse(r.out);
    EXPECT_EQ(dump["frame"], 120);
    // 120 frames at the default 60 a second make 2.0 seconds.
    EXPECT_DOUBLE_EQ(dump["time"].get<double>(), 2.0);
    EXPECT_EQ(dump["scene"], "TestSmall");
    EXPECT_EQ(dump["prefs"]["Lev"], (nlohmann::json{{"type", "int"}, {"value", 3}}));
    EXPECT_EQ(dump["prefs"]["G4"]["type"], "float");
    // The nearest float to 0.2, widened to double, is about 0.200000003 and would fail this
    // comparison, so the dump has to give 0.2 itself.
    EXPECT_DOUBLE_EQ(dump["prefs"]["G4"]["value"].get<double>(), 0.2);
    EXPECT_EQ(dump["prefs"]["Name"]["value"], "x");
    ASSERT_FALSE(dump["objects"].empty());
    EXPECT_EQ(dump["objects"][0]["path"], "Ground");
    EXPECT_EQ(dump["events"][0]["kind"], "scene");
    EXPECT_EQ(dump["events"][0]["name"], "TestSmall");
}

TEST_F(SimTest, SameArgumentsGiveAByteIdenticalDump) {
    std::ofstream(file("script.json")) << R"([{"frame": 2, "activate": false, "object": "Sun"},
                                             {"frame": 3, "look": [10, 5]}, {"frame": 4, "touch": [100, 200]}])";
    auto run = [&](const std::string& dump) {
        // The store is deleted before a run, because the second would otherwise start from what
        // the first left in it.
        std::filesystem::remove(file("p.db"));
        return runGame({"sim", "--scene", "TestSmall", "--prefs", file("p.db"), "--seed", "7", "--script",
                        file("script.json"), "--seconds", "1.5", "--dump", dump});
    };
    ASSERT_EQ(run(file("a.json")).status, 0);
    ASSERT_EQ(run(file("b.json")).status, 0);
    const std::string a = readFile(file("a.json"));
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, readFile(file("b.json")));
    auto dump = nlohmann::json::parse(a);
    EXPECT_EQ(dump["frame"], 90);
    // The script's step took effect: the Sun is in the dump, switched off.
    const auto& objects = dump["objects"];
    // Objects that are switched off are still listed, so a missing Sun is a failure of its own and
    // not a sign that the step worked.
    const auto sun = std::find_if(objects.begin(), objects.end(), [](const auto& o) { return o["name"] == "Sun"; });
    ASSERT_NE(sun, objects.end());
    EXPECT_FALSE((*sun)["active"].get<bool>());
}

// Each bad invocation is one clear line on stderr, exit status 2, and the store is not touched.
TEST_F(SimTest, BadInputIsOneLineAndStatusTwoAndLeavesTheStoreAlone) {
    std::ofstream(file("bad.json")) << "[{\"frame\": 1, \"call\": \"Go\"}";
    std::ofstream(file("missing.json")) << R"([{"frame": 1, "call": "Go", "behaviour": "NoSuchType"}])";
    std::ofstream(file("noobject.json")) << R"([{"frame": 2, "activate": true, "object": "Nobody"}])";
    // The brackets balance, so the text is well-formed; 100000 levels could exhaust the stack of a
    // reader that calls itself for each level.
    std::ofstream(file("deep.json")) << std::string(100000, '[') + std::string(100000, ']');
    // Values are tried alone and in combination: 1000000 seconds at 0.0001 a step would be
    // 10000000000 frames, more than the 1000000001 refused directly. /dev/zero never ends, so
    // reading a script has to be bounded. The bytes C0 AF are an overlong form of a slash and not
    // valid UTF-8, and FF and FE never occur in UTF-8. A repeated --seed or --dump and the pair
    // --offline and --online are refused instead of letting the last one win.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--scene", "NoSuchScene"},
        {"--scene", "../etc/passwd"},
        {"--frames", "-3"},
        {"--dt", "0"},
        {"--dt", "-0.01"},
        {"--dt", "nan"},
        {"--dt", "1.5"},
        {"--frames", "1000000001"},
        {"--set", "Lev=abc"},
        {"--set", "=3"},
        {"--frames", "3", "--seconds", "1"},
        {"--script", file("bad.json")},
        {"--script", file("nowhere.json")},
        {"--script", file("missing.json")},
        {"--script", file("noobject.json")},
        {"--script", "/dev/zero"},
        {"--script", file("deep.json")},
        {"--levels", "3"},
        {"--config-url", "file:///etc/passwd"},
        {"--config-url", "http://a/1", "--config-url", "http://a/2", "--config-url", "http://a/3"},
        {"--dt", "0.00001"},
        {"--dt", "1e-12"},
        {"--dt", "2"},
        {"--dt", "nan"},
        {"--frames", "1000000001"},
        {"--seconds", "1000000", "--dt", "0.0001"},
        {"--until-scene", "NoSuchScene"},
        {"--seed", "1", "--seed", "2"},
        {"--dump", "-", "--dump", "-"},
        {"--offline", "--online"},
        {"--sets", "Name=\xff\xfe"},
        {"--set", "\xc0\xaf=1"},
        {"--dump", file("no-such-folder/d.json")},
        {"--dump", dir.string()},
    };
    for (const auto& extra : cases) {
        std::filesystem::remove(file("p.db"));
        std::vector<std::string> args = {"sim", "--scene", "Start", "--prefs", file("p.db"), "--set", "Keep=1"};
        args.insert(args.end(), extra.begin(), extra.end());
        GameRun r = runGame(args);
        const std::string& err = r.err;
        SCOPED_TRACE(extra.front() + (extra.size() > 1 ? " " + extra[1] : ""));
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("dinohunt sim: "), std::string::npos) << err;
        // Refused before the store was opened: the preset never landed.
        const bool runtimeFailure = extra.front() == "--script" && extra[1] == file("noobject.json");
        if (!runtimeFailure) {
            EXPECT_FALSE(std::filesystem::exists(file("p.db")));
        }
    }
}

// Every row of a store file as "key type value", sorted; none for a missing file.
std::vector<std::string> storeRows(const std::string& path) {
    std::vector<std::string> rows;
    if (!std::filesystem::exists(path)) return rows;
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs ORDER BY key", -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        std::string row;
        for (int c = 0; c < 3; ++c) row += std::string(c ? " " : "") + reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        rows.push_back(row);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// A run that exits with an error leaves the store's keys as they were before it: its presets and
// whatever the game wrote while it ran are gone. A run that succeeds keeps both.
TEST_F(SimTest, AFailedRunLeavesTheStoreAsItWas) {
    const std::string store = file("p.db");
    ASSERT_EQ(runGame({"sim", "--scene", "TestSmall", "--prefs", store, "--set", "Keep=5", "--frames", "1"}).status, 0);
    const std::vector<std::string> before = storeRows(store);
    ASSERT_EQ(before, std::vector<std::string>{"Keep int 5"});

    const auto brokenScenes = dir / "scenes";
    std::filesystem::create_directories(brokenScenes);
    // Valid JSON with a component type that does not exist: the scene is found but cannot be
    // built.
    std::ofstream(brokenScenes / "TestBroken.json") << R"({"objects": [{"name": "A", "components": [{"type": "NoSuchBehaviour"}]}]})";
    // Frame 200 of 300 is late enough for the game to have written keys of its own before the step
    // fails.
    std::ofstream(file("late.json")) << R"([{"frame": 200, "activate": true, "object": "Nobody"}])";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        const char* error; // a part of the one error line
    };
    const Case cases[] = {
        {"dump to a missing folder", {"--scene", "Start", "--dump", file("nowhere/d.json")}, 2, "nowhere"},
        {"a scene that does not build", {"--scene", "TestBroken"}, 2, "NoSuchBehaviour"},
        {"a step that fails at frame 200", {"--scene", "Start", "--script", file("late.json")}, 2, "Nobody"},
    };
    const char* testScenes = std::getenv("DINOHUNT_TEST_SCENES");
    // Copied into a string because the pointer from getenv may stop being valid once setenv
    // changes the variable.
    const std::string ownScenes = testScenes ? testScenes : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keep=9 would change a row and New=x would add one, so a leaked preset shows either way.
        std::vector<std::string> args = {"sim", "--prefs", store, "--set", "Keep=9", "--sets", "New=x", "--frames", "300"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ::setenv("DINOHUNT_TEST_SCENES", brokenScenes.c_str(), 1);
        // The variable is set for this run alone and put back before the checks, so the runs after
        // the loop do not see the broken scenes.
        GameRun r = runGame(args);
        ::setenv("DINOHUNT_TEST_SCENES", ownScenes.c_str(), 1);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        EXPECT_EQ(storeRows(store), before);
    }

    // The same failing run on a new store leaves it without a key.
    const std::string fresh = file("new.db");
    EXPECT_EQ(runGame({"sim", "--scene", "Start", "--prefs", fresh, "--set", "Keep=9", "--frames", "300", "--script",
                       file("late.json")})
                  .status,
              2);
    // storeRows() is empty for a missing file as well, so the test allows a store that was created
    // and one that was not.
    EXPECT_TRUE(storeRows(fresh).empty());

    // A run that succeeds keeps its presets and the keys the game wrote (the menu's first-launch
    // keys, written within a few frames of the start scene).
    ASSERT_EQ(runGame({"sim", "--scene", "Start", "--prefs", store, "--set", "Keep=9", "--frames", "300"}).status, 0);
    const std::vector<std::string> after = storeRows(store);
    for (const char* row : {"Keep int 9", "FirstTime int 1"})
        EXPECT_NE(std::find(after.begin(), after.end(), row), after.end()) << row;
}

// A full disk must not leave an empty or cut dump behind a success.
TEST_F(SimTest, DumpOnAFullDiskFailsAndLeavesNoFile) {
    dh::SmallDisk disk(256 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    const std::string dump = (disk.dir() / "d.json").string();
    std::ofstream(dump) << "the previous dump";
    disk.fill();
    GameRun r = runGame({"sim", "--scene", "Start", "--frames", "2", "--dump", dump});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("cannot write " + dump), std::string::npos) << r.err;
    // The old dump has to survive in full, so the new one cannot be written straight over it.
    EXPECT_EQ(readFile(dump), "the previous dump");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(disk.dir())) left.push_back(entry.path().filename());
    EXPECT_EQ(left.size(), 2u) << "a partial file was left beside the dump";
}

TEST_F(SimTest, ReadOnlyStoreIsRefusedBeforeAnyPreset) {
    dh::SmallDisk disk(1 << 20);
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    const std::string store = (disk.dir() / "p.db").string();
    // The store is created while the disk can still be written; only the second run meets the
    // read-only one.
    ASSERT_EQ(runGame({"sim", "--scene", "Start", "--prefs", store, "--set", "Lev=2", "--frames", "1"}).status, 0);
    ASSERT_TRUE(disk.makeReadOnly());
    GameRun r = runGame({"sim", "--scene", "Start", "--prefs", store, "--set", "Lev=5", "--frames", "1"});
    const std::string& err = r.err;
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("read-only"), std::string::npos) << err;
}

// Text that is not UTF-8, written into the file by another tool, is dumped escaped.
TEST_F(SimTest, StoredTextThatIsNotUtf8IsDumpedEscaped) {
    // Creates the key, since the UPDATE below changes an existing row and would succeed with no
    // effect if there were none.
    ASSERT_EQ(runGame({"sim", "--scene", "Start", "--prefs", file("p.db"), "--sets", "Name=x", "--frames", "1"}).status,
              0);
    sqlite3* db = nullptr;
    sqlite3_open(file("p.db").c_str(), &db);
    // The cast stores the bytes FF FE 41 as text without a check of the encoding; 41 is the letter
    // A.
    ASSERT_EQ(sqlite3_exec(db, "UPDATE prefs SET value = CAST(X'fffe41' AS TEXT) WHERE key = 'Name'", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    GameRun r = runGame({"sim", "--scene", "Start", "--prefs", file("p.db"), "--frames", "1", "--dump", "-"});
    ASSERT_EQ(r.status, 0);
    // The doubled backslashes make this nine plain ASCII characters: the two bad bytes become four
    // characters each and the A stays as it is. Raw bytes would make the JSON unreadable to the
    // parser.
    EXPECT_EQ(nlohmann::json::parse(r.out)["prefs"]["Name"]["value"], "\\xff\\xfeA");
}

// Each command answers --help with its own usage on stdout and status 0, running nothing.
TEST_F(SimTest, EveryCommandAnswersHelp) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--help"}, "usage: dinohunt ["},
        {{"--level", "1", "--help"}, "usage: dinohunt ["},
        {{"sim", "--help"}, "usage: dinohunt sim "},
        {{"sim", "--frames", "5", "--help"}, "usage: dinohunt sim "},
        {{"shot", "--help"}, "usage: dinohunt shot "},
    };
    for (const auto& [args, first] : cases) {
        SCOPED_TRACE(args.front());
        GameRun r = runGame(args);
        EXPECT_EQ(r.status, 0);
        // rfind with position 0 can match only at the start, so this tests for a prefix without
        // searching the whole text.
        EXPECT_EQ(r.out.rfind(first, 0), 0u) << r.out;
    }
}

// Without --prefs, sim runs on a fresh store in memory: the player's save is neither read nor written.
TEST_F(SimTest, WithoutPrefsTheSaveIsLeftAlone) {
    ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
    // The data folder now points at the test's own folder, so this is where the save would appear,
    // and the real one is out of reach.
    const auto save = dir / "dinohunt" / "prefs.db";
    GameRun first = runGame({"sim", "--scene", "Start", "--set", "Lev=7", "--frames", "2", "--dump", "-"});
    ASSERT_EQ(first.status, 0);
    EXPECT_EQ(nlohmann::json::parse(first.out)["prefs"]["Lev"]["value"], 7);
    EXPECT_FALSE(std::filesystem::exists(save));
    GameRun second = runGame({"sim", "--scene", "Start", "--frames", "2", "--dump", "-"});
    ASSERT_EQ(second.status, 0);
    // A Lev here would have come from the first run, as this one sets none.
    EXPECT_FALSE(nlohmann::json::parse(second.out)["prefs"].contains("Lev"));
}

TEST_F(SimTest, UntilSceneStopsOnceTheSceneIsUp) {
    GameRun r = runGame({"sim", "--scene", "Start", "--prefs", file("p.db"), "--until-scene", "Start", "--frames",
                     "50", "--dump", "-"});
    ASSERT_EQ(r.status, 0);
    // Start is the first scene, so the run ends after frame 1 and the 50 is only an upper limit.
    EXPECT_EQ(nlohmann::json::parse(r.out)["frame"], 1);
}

} // namespace

namespace {

// Turns ad events into lines of frame, network and call, then what, tier, name and result where
// present, in that fixed order. Frame 5 on A with call show, what interstitial and tier Highest
// becomes "5 A show interstitial Highest".
std::vector<std::string> adCalls(const nlohmann::json& dump) {
    std::vector<std::string> out;
    for (const auto& e : dump["events"]) {
        if (e["kind"] != "ad") continue;
        std::string line = std::to_string(e["frame"].get<long>()) + " " + e["network"].get<std::string>() + " " +
                           e["call"].get<std::string>();
        for (const char* k : {"what", "tier", "name", "result"})
            if (e.contains(k)) line.append(" ").append(e[k].get<std::string>());
        out.push_back(line);
    }
    return out;
}

bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(SimTest, TheStartSceneMakesTheAdObjectsThatALoadStepCarriesIntoAnotherScene) {
    // The order matters: the fill is set at frame 1, the ad loads at frame 2, the scene changes at
    // frame 3 and the ad is shown at frame 5, so the show in TestSmall uses an ad loaded in the
    // start scene.
    std::ofstream(file("s.json")) << R"([{"frame": 1, "adfill": {"A": {"Highest": true}}},
        {"frame": 3, "load": "TestSmall"},
        {"frame": 5, "call": "ShowInterstitial", "behaviour": "AdsScript"}])";
    GameRun r = runGame({"sim", "--script", file("s.json"), "--frames", "8", "--dump", "-"});
    ASSERT_EQ(r.status, 0);
    const auto dump = nlohmann::json::parse(r.out);
    EXPECT_EQ(dump["scene"], "TestSmall");
    std::vector<std::string> names;
    for (const auto& o : dump["objects"]) names.push_back(o["name"]);
    for (const char* kept : {"Ads", "VideoAds", "Analytics"}) EXPECT_TRUE(has(names, kept)) << kept;
    const auto calls = adCalls(dump);
    EXPECT_TRUE(has(calls, "2 A event interstitial Highest loaded"));
    EXPECT_TRUE(has(calls, "5 A show interstitial Highest"));
    EXPECT_TRUE(has(calls, "6 A event interstitial Highest closed"));
    EXPECT_EQ(runGame({"sim", "--script", file("s.json"), "--frames", "8", "--dump", "-"}).out, r.out)
        << "the same run twice gives the same dump";
}

TEST_F(SimTest, TheAdFillOptionAndAFailingAnalyticsCheck) {
    GameRun r = runGame({"sim", "--frames", "4", "--dump", "-", "--adfill", R"({"A": {"rewarded": 2}})",
                        "--analytics-status", "4"});
    ASSERT_EQ(r.status, 0);
    const auto dump = nlohmann::json::parse(r.out);
    EXPECT_TRUE(has(adCalls(dump), "3 A event rewarded loaded"));
    const std::vector<std::string> log = dump["log"];
    // The count is exact: the failure is logged once, not again in later frames. The 4 at the end
    // is the status from the command line.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Could not resolve all analytics client dependencies: 4"), 1);
}

TEST_F(SimTest, BadAdAndAnalyticsSettingsAreOneErrorLineAndStatusTwo) {
    std::ofstream(file("load.json")) << R"([{"frame": 1, "load": "Nowhere"}])";
    std::ofstream(file("fill.json")) << R"([{"frame": 1, "adfill": {"B": {"result": "maybe"}}}])";
    // The last entry has no value; it works because the arguments are appended at the end, so
    // nothing follows --adfill.
    const std::vector<std::vector<std::string>> bad = {
        {"--adfill", "not json"},          {"--adfill", R"({"A": {"Hightest": true}})"},
        {"--adfill", R"({"A": {"Low": 0}})"}, {"--analytics-url", "ftp://example.org/x"},
        {"--analytics-url", "http://"},    {"--analytics-status", "three"},
        {"--script", file("load.json")},   {"--script", file("fill.json")},
        {"--adfill"}};
    for (const auto& args : bad) {
        std::vector<std::string> all = {"sim", "--frames", "2"};
        all.insert(all.end(), args.begin(), args.end());
        GameRun r = runGame(all);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

} // namespace
