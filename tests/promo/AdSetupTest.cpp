/*
 * Checks how OrbReadXML carries the EditorDetails resource into AdIDs' settings and back out to
 * the file. The settings are statics shared by the tests, so a test builds its PromoWorld and
 * writes the resource first, then calls GetAdDetails, and compares while that world is still
 * alive. Saving is checked both in the file's text and by reading it again.
 */
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

#include "promo/AdIDs.h"
#include "promo/OrbReadXML.h"
#include "promo/PromoWorld.h"

namespace dh {
namespace {

TEST(AdSetup, ReadsTheFileIntoTheSettings) {
    // One row holds the elements to write and a callback that checks the outcome. The callbacks
    // capture nothing, because AdIDs' members are static.
    struct Case {
        const char* name;
        std::map<std::string, std::string> elements;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"every element",
         {{"AdmobID", "ca-app-1"},
          {"XmlUrl", "https://a.example/x.xml"},
          {"BackUpXmlUrl", "https://b.example/x.xml"},
          {"LocalXmlFileName", "Local.xml"},
          {"XmlID", "7"},
          {"IsPortraitGame", "True"},
          {"LevelLoadTime", "1.25"},
          {"MarketLink", "https://store.example/dino"},
          {"GameName", "Dino"},
          {"GameDescription", "Hunt"},
          {"GamePackageName", "io.example.dino"}},
         [] {
             EXPECT_EQ(AdIDs::Admob_ID, "ca-app-1");
             EXPECT_EQ(AdIDs::XML_Url, "https://a.example/x.xml");
             EXPECT_EQ(AdIDs::Backup_XML_Url, "https://b.example/x.xml");
             EXPECT_EQ(AdIDs::Resources_XML_FileName, "Local.xml");
             EXPECT_EQ(AdIDs::Xml_ID, 7);
             EXPECT_TRUE(AdIDs::IsPortraitGame);
             EXPECT_FLOAT_EQ(AdIDs::NextLevelLoadTime, 1.25f);
             EXPECT_EQ(AdIDs::GameUrl, "https://store.example/dino");
             EXPECT_EQ(AdIDs::GamePackageName, "io.example.dino");
         }},
        {"no XmlID keeps id 2", {{"GameName", "Dino"}}, [] { EXPECT_EQ(AdIDs::Xml_ID, 2); }},
        {"false", {{"IsPortraitGame", "false"}}, [] { EXPECT_FALSE(AdIDs::IsPortraitGame); }},
        {"False", {{"IsPortraitGame", "False"}}, [] { EXPECT_FALSE(AdIDs::IsPortraitGame); }},
        {"FALSE", {{"IsPortraitGame", "FALSE"}}, [] { EXPECT_FALSE(AdIDs::IsPortraitGame); }},
        {"AdDelayTime is written only",
         {{"AdDelayTime", "30"}},
         [] { EXPECT_FLOAT_EQ(AdIDs::AdDelayTime, 90.0f); }},
        {"NextLevel is stored", {{"NextLevel", "GamePlay"}}, [] { EXPECT_EQ(AdIDs::NextLevel, "GamePlay"); }},
        {"an unreadable number keeps its default",
         {{"XmlID", "seven"}, {"LevelLoadTime", "soon"}},
         [] {
             // "seven" and "soon" are not numbers, so the id stays 2 and the load time 0.5, as if
             // the elements were absent.
             EXPECT_EQ(AdIDs::Xml_ID, 2);
             EXPECT_FLOAT_EQ(AdIDs::NextLevelLoadTime, 0.5f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world per row: the second row expects id 2 although the first has just read 7 into
        // the same static.
        test::PromoWorld w;
        w.writeEditorDetails(c.elements);
        OrbReadXML::GetAdDetails();
        c.check();
    }
}

TEST(AdSetup, MissingOrBrokenFileLeavesTheDefaults) {
    // An empty text writes no resource. The other two, a root that is not closed and a root of
    // another name, both hold XmlID 5, so a reader that took the value anyway would give 5 instead
    // of 2.
    for (const char* text : {"", "<adsetup><XmlID>5</XmlID>", "<other><XmlID>5</XmlID></other>"}) {
        test::PromoWorld w;
        if (*text) w.writeResource("EditorDetails", text);
        OrbReadXML::GetAdDetails();
        EXPECT_EQ(AdIDs::Xml_ID, 2) << text;
        EXPECT_TRUE(AdIDs::IsPortraitGame);
        EXPECT_FLOAT_EQ(AdIDs::NextLevelLoadTime, 0.5f);
    }
}

TEST(AdSetup, SaveWritesEverySettingBack) {
    test::PromoWorld w;
    // The file starts with other values than those set below, so what is found later was written
    // by SaveAdDetails.
    w.writeEditorDetails(
        {{"XmlID", "2"}, {"IsPortraitGame", "True"}, {"AdDelayTime", "90"}, {"GameName", "Old"}});
    AdIDs::Xml_ID = 9;
    AdIDs::IsPortraitGame = false;
    AdIDs::AdDelayTime = 45.5f;
    AdIDs::GameName = "New";
    OrbReadXML::SaveAdDetails();
    // The file is read directly, because GetAdDetails does not apply AdDelayTime and so could not
    // show that 45.5 was written.
    std::ifstream in(std::filesystem::path(std::getenv("DINOHUNT_ASSETS")) / "resources" /
                     "EditorDetails.xml");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("<XmlID>9</XmlID>"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("<IsPortraitGame>False</IsPortraitGame>"), std::string::npos);
    EXPECT_NE(text.str().find("<AdDelayTime>45.5</AdDelayTime>"), std::string::npos);
    EXPECT_NE(text.str().find("<GameName>New</GameName>"), std::string::npos);
    // Without this reset the statics would still hold 9 and false, and the checks would pass
    // without a read. AdDelayTime comes back as 90, not as the file's 45.5.
    AdIDs::RestoreDefaults();
    OrbReadXML::GetAdDetails();
    EXPECT_EQ(AdIDs::Xml_ID, 9);
    EXPECT_FALSE(AdIDs::IsPortraitGame);
    EXPECT_FLOAT_EQ(AdIDs::AdDelayTime, 90.0f);
}

} // namespace
} // namespace dh
