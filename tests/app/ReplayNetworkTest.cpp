/*
 * Records a run that downloads a config document and fills an interstitial, then replays the file
 * alone and compares the two dumps byte for byte. The fixture's local server counts the requests,
 * which shows that the replay really goes to the network instead of copying the recorded result.
 * The second test edits a good replay as text and expects a refusal with exit status 2 and one
 * line on stderr.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "TestFolder.h"
#include "platform/web/TestServer.h"

namespace {

using dh::test::runGame;

class ReplayNetworkTest : public dh::test::TestFolder {
protected:
    std::string path(const std::string& name) const { return (dir / name).string(); }
    dh::test::TestServer server;
};

// The match is on a whole log line, so a longer line that merely contains the text does not count.
bool logHas(const std::string& dump, const std::string& line) {
    const std::vector<std::string> log = nlohmann::json::parse(dump)["log"];
    return std::find(log.begin(), log.end(), line) != log.end();
}

// A run from the start scene, online against a config server, with an interstitial that fills: its
// replay, given nothing but the file, fetches the same document and shows the same ad.
TEST_F(ReplayNetworkTest, AReplayRunsOnTheNetworkAndAdFillItWasRecordedWith) {
    server.serve("/all.xml", "<gameconfigs><promo/></gameconfigs>");
    // The temporary stream closes at the end of the statement, so the script is on disk before the
    // game starts.
    std::ofstream(path("s.json")) << R"([{"frame": 5, "call": "ShowInterstitial", "behaviour": "AdsScript"}])";
    const auto recorded = runGame({"sim", "--online", "--config-url", server.url("/all.xml"), "--adfill",
                                   R"({"A": {"Highest": true}})", "--script", path("s.json"), "--frames", "40",
                                   "--record", path("r.replay"), "--dump", path("recorded.json")});
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    // The two log checks come before the comparison because two runs without network or ad would
    // also give equal dumps.
    const std::string dump = readFile(dir / "recorded.json");
    ASSERT_TRUE(logHas(dump, "null")) << "the document was downloaded";
    ASSERT_TRUE(logHas(dump, "HandleInterstitialOpened event received")) << "the interstitial filled";

    const auto replayed = runGame({"sim", "--replay", path("r.replay"), "--dump", path("replayed.json")});
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(readFile(dir / "replayed.json"), dump);
    // One request comes from the recording and one from the replay; a count of 1 would mean that
    // the replay never fetched.
    EXPECT_EQ(server.hits("/all.xml"), 2);

    // What the recording holds is how it plays; the command line cannot change it.
    for (const std::vector<std::string>& more :
         {std::vector<std::string>{"--offline"}, {"--config-url", server.url("/other.xml")}, {"--adfill", "{}"}}) {
        std::vector<std::string> args = {"sim", "--replay", path("r.replay")};
        args.insert(args.end(), more.begin(), more.end());
        const auto r = runGame(args);
        EXPECT_EQ(r.status, 2) << more[0];
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST_F(ReplayNetworkTest, AnOlderFormatOrABadNetworkRecordIsRefusedWithOneLine) {
    // Recorded without --online, --config-url or --adfill, so the header holds false, an empty
    // list and null, the very texts that the cases below replace.
    ASSERT_EQ(runGame({"sim", "--frames", "3", "--record", path("r.replay")}).status, 0);
    const std::string good = readFile(dir / "r.replay");
    // Swaps the first occurrence only. A text that is not found fails the test here, because an
    // unedited replay would be valid and prove nothing.
    const auto replace = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const struct {
        const char* what;
        std::string text;
        const char* says;
    } cases[] = {
        {"format 1", replace("dinohunt-replay 2\n", "dinohunt-replay 1\n"), "replay format 1"},
        {"no network", replace("\"network\":", "\"networks\":"), "network"},
        {"online not a bool", replace("\"online\":false", "\"online\":0"), "network"},
        {"a file address", replace("\"configUrls\":[]", "\"configUrls\":[\"file:///etc/passwd\"]"), "http"},
        {"three addresses", replace("\"configUrls\":[]", "\"configUrls\":[\"http://a/1\",\"http://a/2\",\"http://a/3\"]"),
         "network"},
        {"a bad fill", replace("\"adfill\":null", "\"adfill\":{\"A\":{\"Hightest\":true}}"), "ad fill"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(dir / "bad.replay", std::ios::binary) << c.text;
        const auto run = runGame({"sim", "--replay", path("bad.replay")});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

} // namespace
