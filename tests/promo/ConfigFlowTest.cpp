/*
 * Runs the start-up's configuration flow against a test server and checks which document the ad
 * settings come from. An all-in-one document, from a first or a backup address, links to the
 * game's own document, whose elements end up in OrbAdsManager, OrbReadXML and AdIDs; the packaged
 * GameConfigs resource steps in when downloads fail. Tests prepare server paths, resources and
 * addresses before start(), then step frames with run() or runUntilMenu(). Several frame counts
 * are themselves part of what is checked.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/web/Network.h"
#include "promo/AdIDs.h"
#include "promo/OrbAdsManager.h"
#include "promo/PromoWorld.h"

namespace dh {
namespace {

using test::configDocument;

// An all-in-one document whose link leads to the server's /game.xml.
std::string allInOne(test::PromoWorld& w, const std::string& gamePath = "/game.xml") {
    // The address belongs to this world's server, so the text is good only for the world passed
    // in.
    return configDocument("<stonevale linkto=\"" + w.server.url(gamePath) + "\"/>");
}

// The values differ from element to element, g2 from g7, mg1 from mg2, one popup from the other,
// so a value found in the loader tells which element it was read from. "Promo" and "AdDelay" are
// left out, so that one test can check the defaults and another can append them.
const char* const kGameBody = R"(
  <g2 st="0_app_adm" popupst="13" popupstLeft="1" popupstRight="3"/>
  <g7 st="1_a_b" popupst="4"/>
  <publisher name="Servers Inc"/>
  <MoreGames url="servers.more" need="True"/>
  <promo startbutton="true"/>
  <mg1 linkto="https://p.example/more" exitlinkto="https://p.example/exit"/>
  <mg2 linkto="https://l.example/more" exitlinkto="https://l.example/exit"/>
  <menupopup leftlinkto="https://m.example/left" rightlinkto="https://m.example/right"/>
  <levelfailpopup leftlinkto="https://f.example/left" rightlinkto="https://f.example/right"/>)";

// Lines logged before `line`, or all of them when it is not there.
std::vector<std::string> logBefore(const std::string& line) {
    // Whole lines are compared and the first match ends the search, so a later repeat of the line
    // adds nothing.
    std::vector<std::string> out;
    for (const auto& l : Log::recent()) {
        if (l == line) break;
        out.push_back(l);
    }
    return out;
}

TEST(ConfigFlow, OfflineGoesStraightToTheMenuWithDefaults) {
    test::PromoWorld w;
    Network::setOverride(false);
    w.start();
    // One frame starts the flow and the next one leaves for the menu, without a request or the
    // wait of NextLevelLoadTime.
    EXPECT_EQ(w.runUntilMenu(), 2);
    // In spite of its wording, this line is expected on the offline path.
    EXPECT_TRUE(w.logged("yes connected"));
    EXPECT_EQ(w.server.hits("/404"), 0);
    EXPECT_EQ(w.loader().CurrentIDInfo, "");
    EXPECT_EQ(w.loader().PromoCode, "DINOHUNT7");
    EXPECT_FLOAT_EQ(AdIDs::AdDelayTime, 90.0f);
}

TEST(ConfigFlow, ReadsTheGamesOwnDocument) {
    test::PromoWorld w;
    w.writeEditorDetails({{"IsPortraitGame", "False"}});
    w.server.serve("/all.xml", allInOne(w));
    w.server.serve("/game.xml", configDocument(kGameBody));
    w.configUrls("/all.xml", "/404");
    w.start();
    // Frame 1 starts the flow, 2 asks for the all-in-one document, 3 for the game's, 4 reads it;
    // no menu ad, so the menu follows after NextLevelLoadTime.
    const int frames = w.runUntilMenu();
    // The default wait of 0.5 seconds is 30 frames at 60 a second. With the four frames before it
    // that makes about 34, and the range of 33 to 36 leaves room for rounding.
    EXPECT_GE(frames, 4 + 29);
    EXPECT_LE(frames, 4 + 32);
    OrbAdsManager& l = w.loader();
    EXPECT_EQ(l.gamexmllink, w.server.url("/game.xml"));
    // The info is split at its underscores: "0" keeps the menu ad off, "app" becomes AppodealData
    // and "adm" becomes AdmobXmlData.
    EXPECT_EQ(l.CurrentIDInfo, "0_app_adm");
    EXPECT_FALSE(l.IsMenuAdOn);
    EXPECT_EQ(l.AppodealData, "app");
    EXPECT_EQ(l.AdmobXmlData, "adm");
    EXPECT_EQ(l.PublisherName, "Servers Inc");
    EXPECT_EQ(l.MoreGamesPackageName, "servers.more");
    EXPECT_TRUE(l.NeedMoreGames);
    // "promo" without "ratingpop" keeps "false"; no "Promo" keeps the build's code; no "AdDelay" keeps 90.
    EXPECT_EQ(OrbReadXML::ratingpop, "false");
    EXPECT_EQ(OrbReadXML::startbutton, "true");
    EXPECT_EQ(l.PromoCode, "DINOHUNT7");
    EXPECT_TRUE(w.logged("current id info : 0_app_adm :: DINOHUNT7"));
    EXPECT_FLOAT_EQ(AdIDs::AdDelayTime, 90.0f);
    // A landscape game reads "mg2".
    EXPECT_EQ(l.MoreGamesURL, "https://l.example/more");
    EXPECT_EQ(l.ExitPageURL, "https://l.example/exit");
    // The level-complete popup takes the menu popup's values.
    EXPECT_EQ(l.LevelCompletePopup.LeftIconURL, "https://m.example/left");
    EXPECT_EQ(l.LevelFailPopup.LeftIconURL, "https://f.example/left");
    EXPECT_EQ(l.MenuPopup.RightIconURL, "https://m.example/right");
    EXPECT_TRUE(w.logged("null"));
}

TEST(ConfigFlow, IdSevenReadsG7AndSplitsItsInfo) {
    test::PromoWorld w;
    w.writeEditorDetails({{"XmlID", "7"}, {"IsPortraitGame", "True"}});
    w.server.serve("/all.xml", allInOne(w));
    // The shared body lacks these two elements; with them appended, the server's code and delay
    // must replace DINOHUNT7 and 90.
    w.server.serve("/game.xml", configDocument(std::string(kGameBody) +
                                               "<Promo code=\"SERVER123\"/><AdDelay seconds=\"45.5\"/>"));
    w.configUrls("/all.xml", "/404");
    w.start();
    w.run(6);
    OrbAdsManager& l = w.loader();
    // Id 7 takes g7 instead of g2. Its "1_a_b" switches the menu ad on and gives "a" and "b", and
    // its popupst gives "4". Being portrait, the game takes its links from mg1.
    EXPECT_EQ(l.CurrentIDInfo, "1_a_b");
    EXPECT_EQ(l.CurrentIDPopupInfo, "4");
    EXPECT_TRUE(l.IsMenuAdOn);
    EXPECT_EQ(l.AppodealData, "a");
    EXPECT_EQ(l.AdmobXmlData, "b");
    EXPECT_EQ(l.PromoCode, "SERVER123");
    EXPECT_FLOAT_EQ(AdIDs::AdDelayTime, 45.5f);
    EXPECT_EQ(l.MoreGamesURL, "https://p.example/more");
}

// The failure table: which source each step ends up reading, and where the flow ends.
TEST(ConfigFlow, FallsBackStepByStep) {
    struct Case {
        const char* name;
        const char* first;
        const char* backup;
        const char* game;     // served at /game.xml; null: 404
        bool packaged;        // a packaged copy exists
        std::string expectId; // CurrentIDInfo at the end
        int gameHits;         // requests for /game.xml
    };
    const std::string packagedInfo = "0_packaged_copy";
    const Case cases[] = {
        {"first fails, backup works", "/404", "/all.xml", kGameBody, true, "0_app_adm", 1},
        {"first is not XML, backup works", "/broken.xml", "/all.xml", kGameBody, true, "0_app_adm", 1},
        {"both fail: the packaged copy's link", "/404", "/hang", kGameBody, true, "0_app_adm", 1},
        {"game document fails twice: the packaged copy", "/all.xml", "/404", nullptr, true, packagedInfo, 2},
        {"game document hostile twice: the packaged copy", "/all.xml", "/404", "endless", true, packagedInfo,
         0},
        {"game document missing and no packaged copy", "/all.xml", "/404", nullptr, false, "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::PromoWorld w;
        // "endless" in the game column is a switch and not a body: the link then leads to /endless
        // and /game.xml gets no request. With a null body the link still leads to /game.xml, whose
        // two failed tries make the 2 hits.
        w.server.serve("/all.xml",
                       allInOne(w, c.game && std::string(c.game) == "endless" ? "/endless" : "/game.xml"));
        // The root's closing tag lacks its last bracket, so the document does not parse and its
        // link must not be used.
        w.server.serve("/broken.xml", "<gameconfigs><stonevale linkto=\"http://x/\"></gameconfigs");
        if (c.game && std::string(c.game) != "endless") w.server.serve("/game.xml", configDocument(c.game));
        // The copy holds a link and an info of its own. When both all-in-one addresses fail, its
        // link is followed and the server's info wins; when the game's document fails twice, the
        // copy's own info is taken.
        if (c.packaged)
            w.writeResource("GameConfigs", configDocument("<stonevale linkto=\"" + w.server.url("/game.xml") +
                                                          "\"/><g2 st=\"" + packagedInfo + "\"/>"));
        w.configUrls(c.first, c.backup);
        w.start();
        EXPECT_GT(w.runUntilMenu(), 0);
        EXPECT_EQ(w.loader().CurrentIDInfo, c.expectId);
        EXPECT_EQ(w.server.hits("/game.xml"), c.gameHits);
        // "null" marks a first-try success only: never in the all-in-one step here.
        if (std::string(c.first) != "/all.xml") {
            // The game document's address marks in the log where the all-in-one step ends. A
            // "null" after it may belong to the game's document, so only the lines before it are
            // counted.
            const auto before = logBefore(w.server.url("/game.xml"));
            EXPECT_EQ(std::count(before.begin(), before.end(), "null"), 0);
        }
        if (!c.packaged) {
            EXPECT_TRUE(w.logged("Exception "));
        }
    }
}

TEST(ConfigFlow, NoLinkAnywhereGoesToTheMenuAtOnce) {
    test::PromoWorld w;
    // With the packaged copy gone as well, no source is left that could name a link. The flow then
    // skips the timed wait, which would add about 30 frames.
    w.removeResource("GameConfigs");
    w.configUrls("/404", "/404");
    w.start();
    // Frame 2 asks, 3 asks the backup, 4 finds no link.
    EXPECT_EQ(w.runUntilMenu(), 4);
    EXPECT_TRUE(w.logged("Exception "));
}

TEST(ConfigFlow, PackagedCopyNameLosesItsXmlEnding) {
    // Both spellings have to lead to the resource "Local", so the ending is cut when present and a
    // name without it stays whole.
    for (const char* name : {"Local.xml", "Local"}) {
        test::PromoWorld w;
        w.writeEditorDetails({{"LocalXmlFileName", name}});
        w.writeResource("Local", configDocument("<g2 st=\"0_local_copy\"/>"));
        Network::setOverride(false);
        w.start();
        // The two steps are called by hand and in this order: the packaged copy has to be loaded
        // before its values can be read into the variables.
        w.loader().LoadLocalXML();
        w.loader().readDataToVariables();
        EXPECT_EQ(AdIDs::Resources_XML_FileName, "Local");
        EXPECT_EQ(w.loader().CurrentIDInfo, "0_local_copy");
    }
}

// Entity declarations are never expanded: a billion-laughs document parses to its literal text.
TEST(ConfigFlow, BillionLaughsStaysSmall) {
    std::string doctype = "<!DOCTYPE gameconfigs [\n<!ENTITY lol \"lol\">\n";
    // Each entity repeats the one before it ten times: lol1 is ten times "lol", lol2 ten times
    // lol1. Fully expanded, lol9 would be 10^9 copies, or three billion characters.
    for (int i = 1; i <= 9; ++i) {
        doctype += "<!ENTITY lol" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k)
            doctype += "&lol" + (i == 1 ? std::string() : std::to_string(i - 1)) + ";";
        doctype += "\">\n";
    }
    doctype += "]>\n";
    test::PromoWorld w;
    w.server.serve("/laughs.xml",
                   doctype + "<gameconfigs><stonevale linkto=\"&lol9;\"/><g2 st=\"&lol9;\"/></gameconfigs>");
    w.writeResource("GameConfigs", configDocument("<g2 st=\"0_packaged\"/>"));
    w.configUrls("/laughs.xml", "/404");
    w.start();
    EXPECT_GT(w.runUntilMenu(), 0);
    // The literal "&lol9;" has 6 characters, while even one level of expansion would give ten
    // times "&lol8;", or 60, so 16 separates the two.
    EXPECT_LT(w.loader().gamexmllink.size(), 16u);
    // The "link" is no address: both tries fail and the packaged copy is read.
    EXPECT_EQ(w.loader().CurrentIDInfo, "0_packaged");
}

TEST(ConfigFlow, NextLevelInTheFileStillEndsInTheMenu) {
    test::PromoWorld w;
    w.writeEditorDetails({{"NextLevel", "GamePlay"}});
    Network::setOverride(false);
    w.start();
    // NextLevel does not steer the flow: the count is the same two frames as offline without it,
    // and the scene reached is the menu, not GamePlay.
    EXPECT_EQ(w.runUntilMenu(), 2);
}

} // namespace
} // namespace dh
