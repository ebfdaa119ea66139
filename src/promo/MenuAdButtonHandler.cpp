#include "promo/MenuAdButtonHandler.h"

#include "core/PrefsKeys.h"
#include "platform/PrefsStore.h"
#include "platform/World.h"
#include "promo/KestrelDebug.h"
#include "promo/OrbAdsManager.h"
#include "promo/TouchRay.h"

namespace dh {

void MenuAdButtonHandler::onStart() {
    if (!MainCamera) MainCamera = world().findFirst<Camera>();
}

void MenuAdButtonHandler::onFrame() {
    // While a web page of the bridge covers the screen, touches are not for the ad.
    if (OrbMoreGames* bridge = OrbMoreGames::Instance(world());
        bridge && (bridge->IsMoreGamesShowing || bridge->IsExitShowing))
        return;
    if (!castTouchRay(world(), MainCamera.get(), ray, hit, touchPosition)) return;
    if (!world().input().primaryDown()) return;
    if (world().prefs()) world().prefs()->setInt(keys::displayed, 1);
    OrbAdsManager* loader = OrbAdsManager::Instance(world());
    SceneObject* touched = hit.object();
    // A tap on the ad is the ad's alone: nothing drawn under it is pressed too.
    if (touched && (touched == MenuAd.get() || touched == CloseButton.get()))
        world().input().takeTouch(world().input().touch(0).id);
    if (touched && touched == MenuAd.get()) {
        KestrelDebug::Log("MenuAd Clicked");
        if (loader) loader->LoadMarketURL();
    } else if (touched && touched == CloseButton.get()) {
        KestrelDebug::Log("Closed Menu Ad");
        object()->setActive(false);
        if (loader) loader->startRoutine(loader->LoadNextLevel(0.5f));
    }
}

DH_REGISTER(MenuAdButtonHandler) {
    t.field("MainCamera", &MenuAdButtonHandler::MainCamera)
        .field("MenuAd", &MenuAdButtonHandler::MenuAd)
        .field("CloseButton", &MenuAdButtonHandler::CloseButton)
        .field("touchPosition", &MenuAdButtonHandler::touchPosition);
}

} // namespace dh
