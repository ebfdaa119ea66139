/*
 * Settles a win when the level-complete screen is activated: it logs a milestone, shows the
 * interstitial, unlocks the next level, pays coins and fills in the shot counts. All of it happens
 * in onActivate, so each activation pays again. After some levels a delayed RateFun opens the
 * rating request, and Rate records the answer in the preferences so that the request does not
 * return.
 */
#include "levels/Lev_Incscript.h"

#include <exception>

#include "core/BuildSettings.h"
#include "core/PrefsKeys.h"
#include "core/SceneHelpers.h"
#include "gameplay/Script_Main.h"
#include "platform/PrefsStore.h"
#include "platform/World.h"
#include "platform/services/Analytics.h"
#include "platform/services/UrlOpener.h"

namespace dh {

namespace {

// The milestones logged when the level at this "Lev" index is won.
const char* milestoneFor(int lev) {
    // The index counts from 0 and the event names from 1, so index 9 logs "Level10". Other levels
    // give null, which skips the logging.
    switch (lev) {
    case 1: return "Level2";
    case 2: return "Level3";
    case 9: return "Level10";
    case 19: return "Level20";
    default: return nullptr;
    }
}

} // namespace

void Lev_Incscript::onActivate() {
    PrefsStore* prefs = world().prefs();
    const int lev = prefs ? prefs->getInt(keys::Lev) : 0;
    if (const char* event = milestoneFor(lev)) {
        try {
            if (auto* analytics = world().system<Analytics>()) analytics->client().logEvent(event, {{"Achieved", 1}});
        } catch (const std::exception&) {
            // An analytics failure never holds up the win.
        }
    }
    showInterstitial(world());
    setActive(Dinoname, false);
    if (prefs) {
        const int maxLev = prefs->getInt(keys::MaxLev);
        // Only a win at or beyond the stored maximum unlocks anything: with MaxLev 3, winning
        // index 3 raises it to 4, while replaying index 1 leaves it at 3.
        if (lev >= maxLev) prefs->addInt(keys::MaxLev, 1);
    }
    setActive(cf, false);
    setActive(guilayout_, false);
    setActive(pausebtn, false);
    setActive(cancas_, false);
    if (prefs) {
        prefs->setInt(keys::FromWin, 1);
        prefs->addInt(keys::TCoins, 1000);
        // The request can come after indices 2, 5 and 8 for as long as the stored Rate value is 0.
        if ((lev == 2 || lev == 5 || lev == 8) && prefs->getInt(keys::Rate) == 0) invokeLater("RateFun", 1.5f);
    }
    // Without a controller the four labels keep the text they had.
    if (Script_Main* controller = Script_Main::Script_Main_Reference.get()) {
        setLabel(Headshot, std::to_string(controller->Headshots));
        setLabel(Heartshot, std::to_string(controller->Heartshot));
        setLabel(lungshot, std::to_string(controller->Lungshot));
        setLabel(brainshot, std::to_string(controller->Brainshot));
    }
    setActive(p1, true);
    setActive(p2, true);
    setActive(p3, true);
}

void Lev_Incscript::RateFun() { setActive(RateGameui, true); }

void Lev_Incscript::Rate() {
    if (ucanrate) {
        if (auto* opener = world().system<UrlOpener>()) opener->open(std::string(settings::StorePageUrl));
    } else {
        setActive(Thankyou_text, true);
    }
    setActive(RateGameui, false);
    // Stored on both paths, so the thank-you text also ends further requests.
    if (PrefsStore* prefs = world().prefs()) prefs->setInt(keys::Rate, 1);
}

DH_REGISTER(Lev_Incscript) {
    t.field("cf", &Lev_Incscript::cf)
        .field("guilayout_", &Lev_Incscript::guilayout_)
        .field("pausebtn", &Lev_Incscript::pausebtn)
        .field("cancas_", &Lev_Incscript::cancas_)
        .field("Dinoname", &Lev_Incscript::Dinoname)
        .field("RateGameui", &Lev_Incscript::RateGameui)
        .field("Headshot", &Lev_Incscript::Headshot)
        .field("Heartshot", &Lev_Incscript::Heartshot)
        .field("lungshot", &Lev_Incscript::lungshot)
        .field("brainshot", &Lev_Incscript::brainshot)
        .field("p1", &Lev_Incscript::p1)
        .field("p2", &Lev_Incscript::p2)
        .field("p3", &Lev_Incscript::p3)
        .field("ucanrate", &Lev_Incscript::ucanrate)
        .field("Thankyou_text", &Lev_Incscript::Thankyou_text)
        .op("RateFun", &Lev_Incscript::RateFun)
        .op("Rate", &Lev_Incscript::Rate);
}

} // namespace dh
