/*
 * Loads the promo config and puts up popups from it. Creation keeps the object across scene loads,
 * points the plug-in at it and settles the identifiers; the start then launches the config
 * routine. A popup request passes through the per-screen lists inherited from OrbReadXML, picks a
 * record and fills a fresh copy of the popup prefab. The last popup made is remembered, and the
 * hide and show calls without a screen act on that one.
 */
#include "promo/OrbAdsManager.h"

#include "core/BuildSettings.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/PlatformPlugin.h"
#include "promo/AdIDs.h"
#include "promo/KestrelDebug.h"
#include "promo/OrbPopupAd.h"

namespace dh {

Ref<OrbAdsManager> OrbAdsManager::instance_;

OrbAdsManager* OrbAdsManager::Instance(World& world) {
    // The search runs again whenever the reference is empty, so a null result is not kept for
    // good.
    if (!instance_) instance_ = world.findFirst<OrbAdsManager>();
    return instance_.get();
}

void OrbAdsManager::onCreate() {
    world().keepOnLoad(object());
    GameObjName = object()->name;
    // The plug-in calls back by this object's name.
    if (auto* plugin = world().system<PlatformPlugin>()) {
        plugin->setCallbackObject(GameObjName);
        plugin->setStorePage(std::string(settings::StorePageUrl));
    }
    AdIDs::GetAllIDs();
    Log::line("Admob id : " + AdIDs::Admob_ID + " :: GameObj name :: " + object()->name);
}

void OrbAdsManager::onStart() {
    KestrelDebug::Log("Authenticating play game services ");
    // The identifiers are ready by now, as onCreate has already run GetAllIDs.
    startRoutine(LoadXmlAllinone());
}

void OrbAdsManager::ShowPopupAd(GameState currentState) {
    const std::string screen = std::to_string(static_cast<int>(currentState));
    // The list is searched as text, which works because screen numbers are single digits. With
    // "1,3", LEVEL_COMPLETE looks for "3" and goes on, while LEVEL_FAIL looks for "4" and stops.
    if (CurrentIDPopupInfo.find(screen) == std::string::npos) return;
    const AdDetails* record = nullptr;
    switch (currentState) {
    case GameState::MENU:
        record = &MenuPopup;
        break;
    case GameState::LEVEL_COMPLETE:
        record = &LevelCompletePopup;
        break;
    case GameState::LEVEL_FAIL:
        record = &LevelFailPopup;
        break;
    // The other screens have no record of their own, so they show nothing even when listed.
    default:
        return;
    }
    const bool isLeftOn = CurrentIDLeftPopupInfo.find(screen) != std::string::npos;
    const bool isRightOn = CurrentIDRightPopupInfo.find(screen) != std::string::npos;
    InstantiatePopupAd(*record, isLeftOn, isRightOn);
}

void OrbAdsManager::ShowPopupAdFor(std::int32_t currentState) {
    // Keeps the cast within GameState's values: 0 or 9 from a scene button is ignored.
    if (currentState < 1 || currentState > 8) return;
    ShowPopupAd(static_cast<GameState>(currentState));
}

OrbPopupAd* OrbAdsManager::InstantiatePopupAd(const AdDetails& adDetails, bool isLeftOn, bool isRightOn) {
    SceneObject* copy = world().instantiate("Prefabs/PopupAd");
    OrbPopupAd* popup = copy ? copy->get<OrbPopupAd>() : nullptr;
    if (!popup) return nullptr;
    // A picture that was not downloaded leaves the prefab's own in place. The links below are
    // copied regardless, so an empty one replaces the prefab's.
    auto copyPicture = [](std::shared_ptr<const Texture>& to, const std::shared_ptr<const Texture>& from) {
        if (from) to = from;
    };
    copyPicture(popup->LeftIconTexture, adDetails.LeftIconTexture);
    copyPicture(popup->RightIconTexture, adDetails.RightIconTexture);
    copyPicture(popup->MoreGamesIconTexture, adDetails.ThirdIconTexture);
    copyPicture(popup->LeftIcon1Texture, adDetails.LeftIcon1Texture);
    copyPicture(popup->RightIcon1Texture, adDetails.RightIcon1Texture);
    copyPicture(popup->MoreGamesIcon1Texture, adDetails.ThirdIcon1Texture);
    popup->LeftURL = adDetails.LeftIconURL;
    popup->RightURL = adDetails.RightIconURL;
    popup->thirdURL = adDetails.ThirdIconURL;
    popup->Left1URL = adDetails.LeftIcon1URL;
    popup->Right1URL = adDetails.RightIcon1URL;
    popup->third1URL = adDetails.ThirdIcon1URL;
    if (!isLeftOn && popup->LeftIcon) popup->LeftIcon->setActive(false);
    if (!isRightOn && popup->RightIcon) popup->RightIcon->setActive(false);
    popup->PublisherName = MoreGamesPackageName;
    // Called once the pictures, links and switched-off icons are in place; keep it after them.
    popup->SetPositions();
    // Replaces the previous popup, which HidePopupAd and ShowPopupAd() then no longer reach.
    popup_ = popup;
    return popup;
}

// Makes no new popup: it turns the remembered one's renderers and colliders back on, undoing
// HidePopupAd. Before the first popup it does nothing.
void OrbAdsManager::ShowPopupAd() {
    if (!popup_) return;
    std::vector<MeshRenderer*> renderers;
    std::vector<BoxCollider*> colliders;
    popup_->object()->collectInChildren(renderers);
    popup_->object()->collectInChildren(colliders);
    for (auto* r : renderers)
        r->setEnabled(true);
    for (auto* c : colliders)
        c->setEnabled(true);
}

void OrbAdsManager::HidePopupAd() {
    if (!popup_) return;
    SceneObject* own = popup_->object();
    std::vector<MeshRenderer*> renderers;
    std::vector<BoxCollider*> colliders;
    own->collectInChildren(renderers);
    own->collectInChildren(colliders);
    // One renderer on the popup's own object stays on. With renderers on the popup and two
    // children, the popup's is skipped and the children's go off; the colliders below get no such
    // exception, so what stays visible takes no touch.
    bool keptOwn = false;
    for (auto* r : renderers) {
        if (!keptOwn && r->object() == own) {
            keptOwn = true;
            continue;
        }
        r->setEnabled(false);
    }
    for (auto* c : colliders)
        c->setEnabled(false);
}

DH_REGISTER(OrbAdsManager) {
    // The name "ShowPopupAd" leads to the version taking a number, since scene buttons and scripts
    // pass the screen as an integer.
    t.inherits<OrbReadXML>()
        .op("ShowPopupAd", &OrbAdsManager::ShowPopupAdFor)
        .op("HidePopupAd", &OrbAdsManager::HidePopupAd);
}

} // namespace dh
