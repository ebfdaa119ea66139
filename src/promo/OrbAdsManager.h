#pragma once
#include "platform/Object.h"
#include "promo/AdDetails.h"
#include "promo/GameState.h"
#include "promo/OrbReadXML.h"

namespace dh {

class OrbPopupAd;

// The config loader of the start scene: reads the build's identifiers when created, runs the
// config flow when it starts, survives scene loads, and shows promo popups per screen.
class OrbAdsManager : public OrbReadXML {
public:
    // The first loader found, looked up on first use and kept.
    static OrbAdsManager* Instance(World& world);

    void onCreate() override;
    void onStart() override;

    void ShowPopupAd(GameState currentState);
    OrbPopupAd* InstantiatePopupAd(const AdDetails& adDetails, bool isLeftOn, bool isRightOn);
    void ShowPopupAd();
    void HidePopupAd();

    // By screen number, for scene buttons and scripts: ShowPopupAd(GameState).
    void ShowPopupAdFor(std::int32_t currentState);

private:
    static Ref<OrbAdsManager> instance_;
    Ref<OrbPopupAd> popup_;
};

} // namespace dh
