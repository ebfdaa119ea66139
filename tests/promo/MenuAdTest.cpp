/*
 * Checks the two places that show a promotion: the ad laid over the start scene, and the panel
 * inside the menu. MenuAdRun goes online and lets the served documents name the picture and link,
 * while MenuPanelRun stays offline and sets those fields itself. Both run the start-up in their
 * constructors, so a test begins with the ad decided or the menu loaded, then taps and steps
 * frames. Results are read from the recorded url events, the "displayed" preference, the scene
 * name and the objects' state.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/PrefsKeys.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"
#include "platform/web/Network.h"
#include "promo/MenuAdButtonHandler.h"
#include "promo/MenuAdDisplay.h"
#include "promo/OrbAdsManager.h"
#include "promo/PromoWorld.h"

namespace dh {
namespace {

using test::configDocument;

// A start-up whose game document switches the menu ad on, with its pictures on the server.
struct MenuAdRun {
    // StandIn changes nothing; the other values alter a scene, which has to happen before start().
    enum class Scenes { StandIn, GameMenu, ButtonUnder, Splash };
    test::PromoWorld w;
    explicit MenuAdRun(const std::string& landscapePicture = "/picture512.png", Scenes scenes = Scenes::StandIn) {
        if (scenes == Scenes::GameMenu) w.useGameScene("MainMenu");
        if (scenes == Scenes::ButtonUnder) w.putButtonUnderStart();
        if (scenes == Scenes::Splash) w.extendStart(R"(, {"template": "Start/Splash"})");
        // Landscape makes the loader take img2, the picture passed in. img1 names a different
        // file, so a wrong choice would show.
        w.writeEditorDetails({{"IsPortraitGame", "False"}});
        w.server.serve("/all.xml",
                       configDocument("<stonevale linkto=\"" + w.server.url("/game.xml") + "\"/>"));
        w.server.serve("/game.xml",
                       configDocument("<g2 st=\"1_x_y\"/><mpad img1=\"" + w.server.url("/picture.png") +
                                      "\" img2=\"" + w.server.url(landscapePicture) +
                                      "\" linkto=\"https://promo.example/game\"/>"));
        w.configUrls("/all.xml", "/404");
        w.start();
        // The game's document is read by about the fourth frame; the rest leave time for the
        // picture to arrive and the ad to be built.
        w.run(8);
    }
    // Null when no ad was built. The argument true lets the search find inactive objects too,
    // which the close button's test needs once the ad has been switched off.
    MenuAdButtonHandler* handler() { return w.world.findFirst<MenuAdButtonHandler>(true); }
    // Projects the object's position through the ad's own camera onto a 1280 by 720 screen and
    // drops the depth. It needs a built ad, since handler() is used without a check.
    Vec2 pixelOf(SceneObject* o) {
        const Vec3 s = handler()->MainCamera->worldToScreen(o->position(), Vec2(1280, 720));
        return {s.x, s.y};
    }
    void tap(Vec2 p) {
        w.world.input().tap(p);
        w.run(1);
    }
};

TEST(MenuAd, AppearsWithTheDownloadedPicture) {
    MenuAdRun r;
    ASSERT_NE(r.handler(), nullptr);
    OrbAdsManager& l = r.w.loader();
    EXPECT_TRUE(l.isMenuAdShown);
    // Landscape: "img2".
    EXPECT_EQ(l.MenuAdImageURL, r.w.server.url("/picture512.png"));
    EXPECT_EQ(OrbReadXML::MenuAdTextureurl, l.MenuAdImageURL);
    EXPECT_EQ(OrbReadXML::Menuadlink, "https://promo.example/game");
    SceneObject* panel = r.handler()->MenuAd.get();
    SceneObject* close = r.handler()->CloseButton.get();
    ASSERT_TRUE(panel && close);
    const auto& picture = panel->get<MeshRenderer>()->material.picture;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 512);
    EXPECT_EQ(panel->localScale(), Vec3(l.width, l.height, 1));
    // The button sits one button scale in from the right end of the panel's half width. With a
    // width of 8 and a scale of 1, x is 4 - 1 = 3.
    EXPECT_FLOAT_EQ(close->localPosition().x, l.width * 0.5f - close->localScale().x);
    // Once shown, nothing else leaves the start scene, the start-up's timed load neither.
    r.w.run(300);
    // 300 frames are five seconds, ten times the default load time, so a timed load still pending
    // would have fired by now.
    EXPECT_EQ(r.w.world.sceneName(), "Start");
}

TEST(MenuAd, TouchingTheAdOpensTheLinkAndLoadsTheMenuAtOnce) {
    MenuAdRun r;
    ASSERT_NE(r.handler(), nullptr);
    // Read before the tap, which runs exactly one frame: the link must open in that frame and not
    // in a later one.
    const long touched = r.w.world.frame() + 1;
    r.tap(r.pixelOf(r.handler()->MenuAd.get()));
    EXPECT_EQ(r.w.frameOf("url", "url", "https://promo.example/game"), touched);
    EXPECT_EQ(r.w.prefs->getInt(keys::displayed), 1);
    r.w.run(1);
    EXPECT_EQ(r.w.world.sceneName(), "MainMenu");
}

TEST(MenuAd, TheCloseButtonWaitsHalfASecond) {
    MenuAdRun r;
    ASSERT_NE(r.handler(), nullptr);
    r.tap(r.pixelOf(r.handler()->CloseButton.get()));
    EXPECT_FALSE(r.handler()->object()->activeSelf());
    EXPECT_EQ(r.w.prefs->getInt(keys::displayed), 1);
    // The ad is hidden at once, but the menu follows half a second later, 30 frames at 60 a second
    // with one to spare on either side. A tap on the ad itself needs just one further frame.
    const int frames = r.w.runUntilMenu();
    EXPECT_GE(frames, 29);
    EXPECT_LE(frames, 31);
    EXPECT_EQ(r.w.frameOf("url", "url", "https://promo.example/game"), -1);
}

// The ad covers the start scene: a tap on it or on its close button is its own, never also a press
// of a button under it.
TEST(MenuAd, ItsTapsPressNothingUnderIt) {
    for (bool onClose : {false, true}) {
        SCOPED_TRACE(onClose ? "close button" : "ad");
        MenuAdRun r("/picture512.png", MenuAdRun::Scenes::ButtonUnder);
        ASSERT_NE(r.handler(), nullptr);
        r.tap(r.pixelOf(onClose ? r.handler()->CloseButton.get() : r.handler()->MenuAd.get()));
        // Shows that the ad's handler saw the tap; otherwise the next check could pass just
        // because no touch was handled.
        EXPECT_EQ(r.w.prefs->getInt(keys::displayed), 1);
        EXPECT_FALSE(r.w.buttonUnderPressed());
    }
}

// The splash's texts are a canvas, drawn over every camera: they give way while the ad is up.
TEST(MenuAd, TheSplashTextsGiveWayToIt) {
    for (const char* picture : {"/picture512.png", "/huge.png"}) {
        SCOPED_TRACE(picture);
        MenuAdRun r(picture, MenuAdRun::Scenes::Splash);
        const SceneObject* texts = r.w.world.findByPath("Splash/Canvas");
        ASSERT_NE(texts, nullptr);
        // One comparison covers both pictures: with the good one the handler exists and the texts
        // must be off, with the huge one there is no ad and they must stay on.
        EXPECT_EQ(texts->activeSelf(), r.handler() == nullptr);
    }
}

TEST(MenuAd, AMissStillCountsAsDisplayed) {
    MenuAdRun r;
    ASSERT_NE(r.handler(), nullptr);
    r.tap(Vec2(8, 8));
    EXPECT_EQ(r.w.prefs->getInt(keys::displayed), 1);
    EXPECT_TRUE(r.handler()->object()->activeSelf());
    // Sixty frames are twice the close button's delay, so a menu load set off by the miss would
    // have happened.
    r.w.run(60);
    EXPECT_EQ(r.w.world.sceneName(), "Start");
    EXPECT_TRUE(r.w.world.events().size() == 1); // only the start scene's load
}

TEST(MenuAd, IgnoresTouchesWhileAWebPageCoversIt) {
    MenuAdRun r;
    ASSERT_NE(r.handler(), nullptr);
    r.w.world.input().pressBack(); // online: the exit page opens over the ad
    r.w.run(1);
    EXPECT_TRUE(r.w.loader().IsExitShowing);
    r.tap(r.pixelOf(r.handler()->MenuAd.get()));
    EXPECT_EQ(r.w.frameOf("url", "url", "https://promo.example/game"), -1);
    // Unlike a miss, a touch under the open page does not even count as displayed.
    EXPECT_EQ(r.w.prefs->getInt(keys::displayed), 0);
    r.w.world.input().pressBack(); // closes it; the plug-in calls back
    // Two frames leave room for the page to close and for the call back that clears IsExitShowing.
    r.w.run(2);
    EXPECT_FALSE(r.w.loader().IsExitShowing);
    r.tap(r.pixelOf(r.handler()->MenuAd.get()));
    EXPECT_NE(r.w.frameOf("url", "url", "https://promo.example/game"), -1);
}

TEST(MenuAd, CreateObjTwiceBuildsOneAd) {
    MenuAdRun r;
    // The start-up has already built the ad, so these are the second and third calls, and neither
    // may add another handler.
    r.w.loader().createObj();
    r.w.loader().createObj();
    EXPECT_EQ(r.w.world.findAll<MenuAdButtonHandler>(true).size(), 1u);
}

TEST(MenuAd, AFailedPictureSkipsTheAd) {
    MenuAdRun r("/huge.png");
    EXPECT_EQ(r.handler(), nullptr);
    EXPECT_FALSE(r.w.loader().isMenuAdShown);
    // With no ad up, nothing holds the start scene and the start-up still reaches the menu.
    EXPECT_GT(r.w.runUntilMenu(), 0);
}

// The menu's promo panel, in a canvas of its own, after a start-up that read the menu ad's fields.
struct MenuPanelRun {
    test::PromoWorld w;
    MenuAdDisplay* display = nullptr;
    explicit MenuPanelRun(const std::string& picture) {
        w.writeScene("MainMenu", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"},
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "offset": [0, 0], "size": [0, 0]}],
            "children": [{"template": "Promo/MenuAdPanel"}]}]})");
        // Offline, no game document is read that could fill these two statics, so they are set by
        // hand. That has to come before the menu loads, when the panel takes them up.
        OrbReadXML::MenuAdTextureurl = w.server.url(picture);
        OrbReadXML::Menuadlink = "https://promo.example/panel";
        Network::setOverride(false);
        w.start();
        // GoogleTest does not allow ASSERT in a constructor, so a failure here does not stop the
        // test. The tests therefore check display for null themselves.
        EXPECT_GT(w.runUntilMenu(), 0);
        display = w.world.findFirst<MenuAdDisplay>(true);
    }
};

TEST(MenuAdPanel, ShowsTheDownloadOrItsOwnLookAfterTwoSeconds) {
    for (const char* picture : {"/picture.png", "/404"}) {
        SCOPED_TRACE(picture);
        MenuPanelRun r(picture);
        ASSERT_NE(r.display, nullptr);
        EXPECT_TRUE(r.w.logged("gameurlhttps://promo.example/panel"));
        EXPECT_TRUE(r.w.logged("textureurl" + r.w.server.url(picture)));
        Image* panel = r.display->object()->get<Image>();
        EXPECT_FALSE(panel->enabled());
        EXPECT_FALSE(r.display->bg->get<Image>()->enabled());
        // Two frames are enough for the download but far short of the two seconds, so having the
        // picture and showing it can be checked apart.
        r.w.run(2);
        const bool downloaded = std::string(picture) == "/picture.png";
        EXPECT_EQ(panel->overridePicture() != nullptr, downloaded);
        EXPECT_FALSE(r.display->card->activeSelf()) << "nothing shows before the two seconds";
        // Together with the two frames above this makes 122, just over two seconds at 60 a second.
        r.w.run(120);
        EXPECT_TRUE(panel->enabled());
        EXPECT_TRUE(r.display->closebutton->get<Image>()->enabled());
        // Without a picture the panel is its own card, never a blank one.
        EXPECT_EQ(r.display->card->activeSelf(), !downloaded);
    }
}

// A picture that comes after the panel showed its card replaces the card.
TEST(MenuAdPanel, ALatePictureReplacesTheCard) {
    MenuPanelRun r("/picture.png");
    ASSERT_NE(r.display, nullptr);
    Image* panel = r.display->object()->get<Image>();
    // Puts the panel in the state of one whose download has not arrived: with no picture set,
    // enableimage() falls back to the card. StartSoFast() then fetches the picture again, and its
    // arrival has to hide the card.
    panel->setOverridePicture(nullptr);
    r.display->enableimage();
    EXPECT_TRUE(r.display->card->activeSelf());
    r.display->StartSoFast();
    r.w.run(2);
    EXPECT_NE(panel->overridePicture(), nullptr);
    EXPECT_FALSE(r.display->card->activeSelf());
}

// Start-up to the game's own menu: the picture the start scene named shows in the menu's panel,
// or, when it cannot be had, the panel's card; a touch on it opens the promoted game.
TEST(MenuAdPanel, TheGameMenuShowsThePictureOfTheStartUp) {
    for (const char* picture : {"/picture512.png", "/huge.png"}) {
        SCOPED_TRACE(picture);
        const bool good = std::string(picture) == "/picture512.png";
        MenuAdRun r(picture, MenuAdRun::Scenes::GameMenu);
        if (good) {
            ASSERT_NE(r.handler(), nullptr);
            // A built ad holds the start scene, so it must be closed before the menu can load.
            // With the huge picture no ad exists and the menu comes by itself.
            r.tap(r.pixelOf(r.handler()->CloseButton.get()));
        }
        ASSERT_GT(r.w.runUntilMenu(), 0);
        r.w.run(1);
        auto* display = r.w.world.findFirst<MenuAdDisplay>();
        ASSERT_NE(display, nullptr) << "the menu's promo panel is not up";
        EXPECT_EQ(display->textureurl, r.w.server.url(picture));
        // 125 frames take the panel past its two-second wait, after which it is shown with or
        // without a picture.
        r.w.run(125);
        Image* panel = display->object()->get<Image>();
        ASSERT_TRUE(panel->enabled());
        ASSERT_EQ(panel->overridePicture() != nullptr, good);
        if (good) {
            EXPECT_EQ(panel->overridePicture()->width(), 512);
        }
        EXPECT_EQ(display->card->activeSelf(), !good);

        auto* ui = r.w.world.system<UiSystem>();
        const auto rect = ui->screenRect(*display->object());
        ASSERT_TRUE(rect.has_value());
        // The tap goes to the middle of the panel and must open the link in the very next frame.
        // That link was read in the start scene, so it has to outlive the change of scene.
        const long touched = r.w.world.frame() + 1;
        r.w.world.input().tap(Vec2(rect->x + rect->width / 2, rect->y + rect->height / 2));
        r.w.run(1);
        EXPECT_EQ(r.w.frameOf("url", "url", "https://promo.example/game"), touched);
    }
}

TEST(MenuAdPanel, TouchOpensTheLinkAndCloseHidesIt) {
    MenuPanelRun r("/picture.png");
    ASSERT_NE(r.display, nullptr);
    // 130 frames pass the two-second wait, so the panel and its close button are showing before
    // they are tapped.
    r.w.run(130);
    auto* ui = r.w.world.system<UiSystem>();
    const auto panelRect = ui->screenRect(*r.display->object());
    ASSERT_TRUE(panelRect.has_value());
    r.w.world.input().tap(Vec2(panelRect->x + 40, panelRect->y + panelRect->height - 40));
    r.w.run(2);
    EXPECT_NE(r.w.frameOf("url", "url", "https://promo.example/panel"), -1);
    const auto closeRect = ui->screenRect(*r.display->closebutton);
    ASSERT_TRUE(closeRect.has_value());
    r.w.world.input().tap(Vec2(closeRect->x + closeRect->width / 2, closeRect->y + closeRect->height / 2));
    r.w.run(2);
    // Closing switches the Menuads object off and does not destroy it, so its state can still be
    // read here.
    EXPECT_FALSE(r.display->Menuads->activeSelf());
}

} // namespace
} // namespace dh
