/*
 * Drives the popup ad, the plug-in's pages and dialogs, and the Back key in a World stepped frame
 * by frame, then runs two scenarios through the game binary's sim command. The in-process tests
 * build a PromoWorld, act on the loader or send input, step some frames, and read the outcome from
 * the loader's fields, the world's event list and the log. Documents and config addresses must be
 * in place before start(), because the loader works from them once the scene runs. The sim tests
 * see just an exit status and the JSON dump.
 */
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/wait.h>

#include "platform/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/AppLifetime.h"
#include "platform/services/PlatformPlugin.h"
#include "platform/web/Network.h"
#include "promo/OrbAdsManager.h"
#include "promo/OrbPopupAd.h"
#include "promo/PromoWorld.h"

namespace dh {
namespace {

using test::configDocument;

// Each link's path is its own attribute name and its host comes from site, so an opened address
// tells which icon of which record it belongs to: site "fail" and third1linkto give host
// fail.example and path /third1linkto. The six pictures share one file.
std::string popupAttributes(test::PromoWorld& w, const std::string& site) {
    std::string a;
    for (const char* link :
         {"leftlinkto", "rightlinkto", "left1linkto", "right1linkto", "thirdlinkto", "third1linkto"})
        a += std::string(" ") + link + "=\"https://" + site + ".example/" + link + "\"";
    for (const char* picture : {"lefticonlinkto", "righticonlinkto", "lefticon1linkto", "righticon1linkto",
                                "thirdiconlinkto", "thirdicon1linkto"})
        a += std::string(" ") + picture + "=\"" + w.server.url("/picture.png") + "\"";
    return a;
}

// Start-up with popups for screens 1, 3 and 4; the left icon only on the menu, the right one as given.
void startWithPopups(test::PromoWorld& w, const std::string& right) {
    w.server.serve("/all.xml", configDocument("<stonevale linkto=\"" + w.server.url("/game.xml") + "\"/>"));
    // The lists are strings of screen digits, not numbers: right = "13" means screens 1 and 3, not
    // thirteen.
    w.server.serve("/game.xml",
                   configDocument("<g2 st=\"0\" popupst=\"134\" popupstLeft=\"1\" popupstRight=\"" + right +
                                  "\"/>" + "<MoreGames url=\"more.pkg\"/>" + "<menupopup" +
                                  popupAttributes(w, "menu") + "/>" + "<levelfailpopup" +
                                  popupAttributes(w, "fail") + "/>"));
    // Nothing is served at /404, so a broken first address cannot be masked by a working backup.
    w.configUrls("/all.xml", "/404");
    w.start();
    w.run(16); // the flow and six pictures one after another
}

TEST(Popup, RecordsFetchTheirPictures) {
    test::PromoWorld w;
    startWithPopups(w, "4");
    const OrbAdsManager& l = w.loader();
    // The served document has no element for level complete, yet that record must hold pictures
    // too; the case table below expects its screen to carry the menu's links.
    for (const AdDetails* r : {&l.MenuPopup, &l.LevelCompletePopup}) {
        EXPECT_NE(r->LeftIconTexture, nullptr);
        EXPECT_NE(r->ThirdIcon1Texture, nullptr);
    }
    // The level-fail record gets its left and right pictures only.
    EXPECT_NE(l.LevelFailPopup.LeftIconTexture, nullptr);
    EXPECT_NE(l.LevelFailPopup.RightIconTexture, nullptr);
    EXPECT_EQ(l.LevelFailPopup.ThirdIconTexture, nullptr);
    EXPECT_EQ(l.LevelFailPopup.LeftIcon1Texture, nullptr);
    EXPECT_EQ(l.LevelFailPopup.RightIcon1Texture, nullptr);
    EXPECT_EQ(l.LevelFailPopup.ThirdIcon1Texture, nullptr);
}

TEST(Popup, BuiltPerScreenFromTheLists) {
    // state and right are the inputs, the rest is what must come out. When built is false the
    // remaining columns are not looked at.
    struct Case {
        GameState state;
        const char* right;
        bool built, left, rightShown;
        const char* site;
    };
    // The popup list stays "134" and the left list "1", so just the right list varies. LEVEL_FAIL
    // is screen 4: with right = "4" the right icon shows, with "13" the popup is built but both
    // icons are off. GAME_PLAY and SETTINGS are in no list and get no popup.
    const Case cases[] = {
        {GameState::LEVEL_FAIL, "4", true, false, true, "fail"},
        {GameState::LEVEL_FAIL, "13", true, false, false, "fail"},
        {GameState::MENU, "4", true, true, false, "menu"},
        {GameState::LEVEL_COMPLETE, "3", true, false, true, "menu"},
        {GameState::GAME_PLAY, "4", false, false, false, ""},
        {GameState::SETTINGS, "4", false, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.state)) + " right=" + c.right);
        // Each row gets a world of its own, so the search below cannot find a popup left by the
        // row before.
        test::PromoWorld w;
        startWithPopups(w, c.right);
        w.loader().ShowPopupAd(c.state);
        OrbPopupAd* p = w.world.findFirst<OrbPopupAd>(true);
        ASSERT_EQ(p != nullptr, c.built);
        // A row that expects no popup ends here, since the checks below dereference p.
        if (!p) continue;
        EXPECT_EQ(p->LeftIcon->activeSelf(), c.left);
        EXPECT_EQ(p->RightIcon->activeSelf(), c.rightShown);
        // The host in the address shows which record fed the popup.
        EXPECT_EQ(p->LeftURL, std::string("https://") + c.site + ".example/leftlinkto");
        EXPECT_EQ(p->third1URL, std::string("https://") + c.site + ".example/third1linkto");
        EXPECT_EQ(p->PublisherName, "more.pkg");
        EXPECT_NE(p->LeftIconTexture, nullptr);
        // Checked for inactive icons too: in the "13" row the right icon is hidden but must still
        // carry its picture.
        EXPECT_EQ(p->RightIcon->get<MeshRenderer>()->material.picture, p->RightIconTexture);
    }
}

TEST(Popup, TouchOpensTheIconsLinkAndHideShowToggleIt) {
    test::PromoWorld w;
    startWithPopups(w, "4");
    w.loader().ShowPopupAd(GameState::LEVEL_FAIL);
    OrbPopupAd* p = w.world.findFirst<OrbPopupAd>(true);
    ASSERT_NE(p, nullptr);
    w.run(1);
    // The tap point is projected from the icon's position through the popup's own camera, so the
    // test follows the layout instead of fixed pixels.
    const Vec3 at = p->PopupCamera->worldToScreen(p->MoreGames1->position(), Vec2(1280, 720));
    w.world.input().tap(Vec2(at.x, at.y));
    w.run(1);
    // frameOf gives -1 when no event matches, so anything else means the address was opened.
    EXPECT_NE(w.frameOf("url", "url", "https://fail.example/third1linkto"), -1);
    EXPECT_TRUE(w.logged("URL : https://fail.example/third1linkto"));
    EXPECT_NE(p->object(), nullptr); // the popup stays open

    w.loader().HidePopupAd();
    // Hiding leaves the renderer on the popup's own object enabled, while the icon loses both its
    // renderer and its collider.
    EXPECT_TRUE(p->object()->get<MeshRenderer>()->enabled());
    EXPECT_FALSE(p->MoreGames1->get<MeshRenderer>()->enabled());
    EXPECT_FALSE(p->MoreGames1->get<BoxCollider>()->enabled());
    // Called without a screen, it brings back the popup already built: p is still the one found
    // above.
    w.loader().ShowPopupAd();
    EXPECT_TRUE(p->MoreGames1->get<MeshRenderer>()->enabled());
    EXPECT_TRUE(p->MoreGames1->get<BoxCollider>()->enabled());
}

// A tap on the popup, on an icon or on the backing between them, is the popup's alone: the button
// under the same pixel stays unpressed, and is pressed by a tap beside the popup.
TEST(Popup, ItsTapsPressNothingUnderIt) {
    test::PromoWorld w;
    // Must come before start(), because it rewrites the scene file that start() loads.
    w.putButtonUnderStart();
    startWithPopups(w, "4");
    w.loader().ShowPopupAd(GameState::LEVEL_FAIL);
    OrbPopupAd* p = w.world.findFirst<OrbPopupAd>(true);
    ASSERT_NE(p, nullptr);
    w.run(1);
    const Vec3 at = p->PopupCamera->worldToScreen(p->RightIcon->position(), Vec2(1280, 720));
    w.world.input().tap(Vec2(at.x, at.y));
    w.run(2);
    EXPECT_NE(w.frameOf("url", "url", "https://fail.example/rightlinkto"), -1);
    EXPECT_FALSE(w.buttonUnderPressed());
    // The popup object's own position serves as the point between the icons.
    const Vec3 between = p->PopupCamera->worldToScreen(p->object()->position(), Vec2(1280, 720));
    w.world.input().tap(Vec2(between.x, between.y));
    w.run(2);
    EXPECT_FALSE(w.buttonUnderPressed()) << "a tap between the icons";
    // The control case: the button covers the whole screen, so this corner tap must press it. That
    // proves the two earlier results came from the popup taking the tap, not from a dead button.
    w.world.input().tap(Vec2(4, 4));
    w.run(2);
    EXPECT_TRUE(w.buttonUnderPressed());
}

// The plug-in calls recorded for the dump: method names and their first argument.
std::vector<std::pair<std::string, std::string>> pluginCalls(const World& world) {
    std::vector<std::pair<std::string, std::string>> out;
    // Events without a kind or what are skipped through the defaults. A matching event must have
    // an args array, and its first entry, if there is one, must be a string, or get throws; an
    // empty array gives "".
    for (const auto& e : world.events())
        if (e.value("kind", "") == "plugin" && e.value("what", "") == "call")
            out.emplace_back(e.value("method", ""), e["args"].empty() ? "" : e["args"][0].get<std::string>());
    return out;
}

// The loader in the menu, after an offline start: the Back key works in every scene.
struct InMenu {
    test::PromoWorld w;
    InMenu() {
        // w is constructed first and forces the network up, so this later override is the one that
        // holds during the start.
        Network::setOverride(false);
        w.start();
        EXPECT_GT(w.runUntilMenu(), 0);
        // Set directly on the loader, as no config is served here and Back needs a page to offer.
        w.loader().ExitPageURL = "https://p.example/exit";
    }
    // The press takes effect in the next step, so one frame is run with it.
    void back() {
        w.world.input().pressBack();
        w.run(1);
    }
};

TEST(BackKey, ClosesTheOpenPageBeforeOfferingTheExitPage) {
    InMenu m;
    // Back online after the offline start: this is what makes Back offer the exit page here
    // instead of quitting, as it does in OfflineQuits.
    Network::setOverride(true);
    m.w.loader().ShowMoreGames();
    EXPECT_TRUE(m.w.world.system<PlatformPlugin>()->pageOpen());
    m.back();
    EXPECT_FALSE(m.w.loader().showWebView);
    EXPECT_FALSE(m.w.loader().showExitView);
    EXPECT_FALSE(m.w.world.system<PlatformPlugin>()->pageOpen());
    using Calls = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(pluginCalls(m.w.world),
              (Calls{{"showWebView", "https://play.google.com/store/apps/developer?id=Dinohunt+Games"},
                     {"hideWebView", ""}}));
    EXPECT_TRUE(m.w.logged("---pluginTest backSPace pressed"));
    // The page's closing reached the loader by its object's name.
    EXPECT_TRUE(m.w.logged("---shellhidewebview---"));

    // With no page open, the second press offers the exit page; the third closes it again and must
    // not quit.
    m.back();
    EXPECT_TRUE(m.w.loader().showExitView);
    EXPECT_EQ(pluginCalls(m.w.world).back(),
              std::make_pair(std::string("showWebView"), std::string("https://p.example/exit")));
    m.back();
    EXPECT_FALSE(m.w.loader().showExitView);
    EXPECT_EQ(pluginCalls(m.w.world).back().first, "hideWebView");
    EXPECT_FALSE(m.w.world.system<AppLifetime>()->quitRequested());
}

TEST(BackKey, OfflineQuits) {
    InMenu m;
    m.back();
    EXPECT_TRUE(m.w.world.system<AppLifetime>()->quitRequested());
    // The quit has to be the last event recorded, with no plug-in call made on the way.
    EXPECT_EQ(m.w.world.events().back().value("kind", ""), "quit");
    EXPECT_TRUE(pluginCalls(m.w.world).empty());
}

TEST(Bridge, DialogsReachThePlugin) {
    InMenu m;
    OrbAdsManager& l = m.w.loader();
    // Drops the lines logged on the way to the menu, so the count below covers these four calls
    // alone.
    Log::clear();
    l.ShowRatePopup();
    l.ShowPromoPopup("Try it");
    l.ShowToast("Hello");
    l.Share();
    const auto lines = Log::recent();
    // Expected three times although ShowRatePopup is called once, so this line does not tell the
    // dialogs apart; the recorded calls below do.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Showing Rate popup"), 3);
    const auto calls = pluginCalls(m.w.world);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].first, "showRatePopup");
    EXPECT_EQ(calls[1].first, "showPromo");
    EXPECT_EQ(calls[2], std::make_pair(std::string("showToastMessage"), std::string("Hello")));
    EXPECT_EQ(calls[3].first, "nativeshare");
    auto* plugin = m.w.world.system<PlatformPlugin>();
    EXPECT_TRUE(plugin->promoOpen());
    // Share ran last, so its message has replaced the "Hello" toast.
    EXPECT_EQ(plugin->toast(), "Link copied to the clipboard");
    // The rate dialog opens the store page.
    EXPECT_NE(m.w.frameOf("url", "url", "https://play.google.com/store/apps/details?id=io.dinohunt.game"),
              -1);
    // The promo dialog's button calls back "PromoCallBack" on the loader's object, which has none.
    const GuiRect ok = plugin->closeButton(Gui::screenSize());
    m.w.world.input().tap(ok.centre());
    m.w.run(2);
    EXPECT_FALSE(plugin->promoOpen());
    EXPECT_TRUE(m.w.logged("plugin: nothing named 'AdsManager' takes the callback PromoCallBack"));
}

TEST(Bridge, ThePagesCloseButtonCallsBack) {
    InMenu m;
    m.w.loader().ShowMoreGames();
    auto* plugin = m.w.world.system<PlatformPlugin>();
    // Raised by hand, so that finding it cleared at the end shows the close callback reached the
    // loader.
    m.w.loader().IsMoreGamesShowing = true;
    m.w.world.input().tap(plugin->openButton(Gui::screenSize()).centre());
    m.w.run(2);
    EXPECT_NE(m.w.frameOf("url", "url", "https://play.google.com/store/apps/developer?id=Dinohunt+Games"),
              -1);
    m.w.world.input().tap(plugin->closeButton(Gui::screenSize()).centre());
    m.w.run(2);
    EXPECT_FALSE(plugin->pageOpen());
    EXPECT_FALSE(m.w.loader().IsMoreGamesShowing);
}

// ---- the sim tool ----

struct SimResult {
    int status;
    std::string out;
};

// The command goes through a shell, which splits and interprets args, so callers must quote as a
// shell needs. Standard error is dropped, leaving only standard output in out.
SimResult sim(const std::string& args) {
    const std::string cmd = std::string(DINOHUNT_BINARY) + " sim " + args + " 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
        out.append(buf, n);
    // Comes after the read loop has reached the end of the output; pclose then waits for the child
    // and returns its wait status.
    const int status = ::pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(SimRun, BackOfflineQuitsWithStatusZero) {
    const std::string script = std::filesystem::temp_directory_path() / "dh-promo-back.json";
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the game reads it.
    std::ofstream(script) << R"([{"frame": 5, "back": true}])";
    const SimResult r = sim("--offline --frames 100 --script " + script + " --dump -");
    std::filesystem::remove(script);
    ASSERT_EQ(r.status, 0);
    const auto dump = nlohmann::json::parse(r.out);
    // The run ends at the scripted frame 5, not at the limit of 100.
    EXPECT_EQ(dump["frame"], 5);
    EXPECT_EQ(dump["events"].back()["kind"], "quit");
}

TEST(SimRun, TheSameServerGivesTheSameRun) {
    test::TestServer server;
    server.serve("/all.xml", configDocument("<stonevale linkto=\"" + server.url("/game.xml") + "\"/>"));
    server.serve("/game.xml", configDocument("<g2 st=\"1_a_b\"/><mpad img2=\"" + server.url("/picture.png") +
                                             "\" img1=\"" + server.url("/picture.png") +
                                             "\" linkto=\"https://promo.example/g\"/>"));
    const std::string args = "--online --config-url " + server.url("/all.xml") + " --frames 30 --dump -";
    const SimResult a = sim(args), b = sim(args);
    ASSERT_EQ(a.status, 0);
    // Compares the whole dump as text, so any value that differs between two runs, not just a
    // missing object, fails the test.
    EXPECT_EQ(a.out, b.out);
    const auto dump = nlohmann::json::parse(a.out);
    bool adShown = false;
    for (const auto& o : dump["objects"])
        if (o["name"] == "MenuAd") adShown = true;
    EXPECT_TRUE(adShown);
}

} // namespace
} // namespace dh
