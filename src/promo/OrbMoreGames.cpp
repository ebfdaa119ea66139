/*
 * Bridges the game to the native plug-in for web pages, sharing and pop-up messages, and decides
 * what the back key does. Two pairs of flags follow the pages: showWebView and showExitView tell
 * the back key which page to close, while IsMoreGamesShowing and IsExitShowing tell other code,
 * such as the menu ad, that a page covers the screen. The second pair is cleared when the plug-in
 * reports the page closed, not when closing is asked for.
 */
#include "promo/OrbMoreGames.h"

#include "core/BuildSettings.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/services/AppLifetime.h"
#include "platform/services/PlatformPlugin.h"
#include "promo/AdIDs.h"
#include "promo/OrbReadXML.h"

namespace dh {

Ref<OrbMoreGames> OrbMoreGames::instance_;

OrbMoreGames* OrbMoreGames::Instance(World& world) {
    if (!instance_) instance_ = world.findFirst<OrbMoreGames>();
    return instance_.get();
}

// Without a PlatformPlugin system the call is dropped and the caller is not told.
void OrbMoreGames::callPlugin(const std::string& method, std::vector<std::string> args) {
    if (auto* plugin = world().system<PlatformPlugin>())
        plugin->callStatic(PluginClass, method, std::move(args));
}

void OrbMoreGames::onFrame() {
    // One press takes one step. With the more-games page open, the first press hides it, the
    // second opens the exit page if the internet is available, and the third hides that again.
    if (!world().input().backPressed()) return;
    Log::line("---pluginTest backSPace pressed");
    if (showWebView) {
        callPlugin("hideWebView");
        // IsMoreGamesShowing stays set until shellhideWebView arrives, so touches are held back
        // from the ad while the page is still closing.
        showWebView = false;
    } else if (showExitView) {
        callPlugin("hideWebView");
        showExitView = false;
    } else if (OrbReadXML::IsInternetAvailable()) {
        callPlugin("showWebView", {ExitPageURL, AdIDs::GamePackageName});
        showExitView = true;
        IsExitShowing = true;
    } else if (auto* app = world().system<AppLifetime>()) {
        app->quit();
    }
}

void OrbMoreGames::ShowMoreGames() {
    showWebView = true;
    AndroidCallStatic();
}

// The page covers the screen until the plug-in says it closed (shellhideWebView), so touches meant
// for the page do not reach the menu ad below.
void OrbMoreGames::AndroidCallStatic() {
    showWebView = true;
    IsMoreGamesShowing = true;
    callPlugin("showWebView", {std::string(settings::MoreGamesUrl), std::string(settings::PackageId)});
}

void OrbMoreGames::Share() {
    // The shared text is the game's name and its description on separate lines, taken from AdIDs
    // at the moment of the call.
    callPlugin("nativeshare", {AdIDs::GameUrl, AdIDs::GameName + "\n" + AdIDs::Description});
}

void OrbMoreGames::ShowRatePopup() {
    Log::line("Showing Rate popup");
    callPlugin("showRatePopup", {AdIDs::GameName});
}

void OrbMoreGames::ShowPromoPopup(const std::string& Description) {
    Log::line("Showing Rate popup");
    callPlugin("showPromo", {AdIDs::GameName, GameObjName, "PromoCallBack", Description});
}

void OrbMoreGames::ShowToast(const std::string& message) {
    Log::line("Showing Rate popup");
    callPlugin("showToastMessage", {message});
}

void OrbMoreGames::AndroidCallNonStatic() {
    // Unlike callPlugin, this goes to the object held in the plug-in class's static field
    // mContext, not to a static method of the class.
    if (auto* plugin = world().system<PlatformPlugin>())
        plugin->callOnStaticField(PluginClass, "mContext", "setupViewStatic", {});
}

// Clears both flags, because the two pages are closed through the same hideWebView call and the
// report is handled without telling them apart. The text argument is ignored.
void OrbMoreGames::shellhideWebView(const std::string&) {
    Log::line("---shellhidewebview---");
    IsMoreGamesShowing = false;
    IsExitShowing = false;
}

void OrbMoreGames::shellhideGplus(const std::string&) {
    Log::line("---shell hide gplus---");
    // Both delays count from this call, so ShowGplus follows HideGplus by half a second. The names
    // must match the ops registered below.
    invokeLater("HideGplus", 2.0f);
    invokeLater("ShowGplus", 2.5f);
}

void OrbMoreGames::ShowGplus() {}

void OrbMoreGames::HideGplus() {}

// Ends only the exit page's hold on touches; a more-games page keeps its own.
void OrbMoreGames::Delay() {
    IsExitShowing = false;
}

// These op names are how methods are reached by text, as in the invokeLater calls above, so
// renaming a method must leave its quoted name unchanged.
DH_REGISTER(OrbMoreGames) {
    t.field("IsMoreGamesShowing", &OrbMoreGames::IsMoreGamesShowing)
        .field("IsExitShowing", &OrbMoreGames::IsExitShowing)
        .field("MoreGamesURL", &OrbMoreGames::MoreGamesURL)
        .field("ExitPageURL", &OrbMoreGames::ExitPageURL)
        .field("GameObjName", &OrbMoreGames::GameObjName)
        .field("showWebView", &OrbMoreGames::showWebView)
        .field("showExitView", &OrbMoreGames::showExitView)
        .op("Share", &OrbMoreGames::Share)
        .op("ShowRatePopup", &OrbMoreGames::ShowRatePopup)
        .op("ShowPromoPopup", &OrbMoreGames::ShowPromoPopup)
        .op("ShowToast", &OrbMoreGames::ShowToast)
        .op("ShowMoreGames", &OrbMoreGames::ShowMoreGames)
        .op("AndroidCallStatic", &OrbMoreGames::AndroidCallStatic)
        .op("AndroidCallNonStatic", &OrbMoreGames::AndroidCallNonStatic)
        .op("shellhideWebView", &OrbMoreGames::shellhideWebView)
        .op("shellhideGplus", &OrbMoreGames::shellhideGplus)
        .op("ShowGplus", &OrbMoreGames::ShowGplus)
        .op("HideGplus", &OrbMoreGames::HideGplus)
        .op("Delay", &OrbMoreGames::Delay);
}

} // namespace dh
