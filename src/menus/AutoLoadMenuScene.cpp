#include "menus/AutoLoadMenuScene.h"

#include <string>

#include "core/PrefsKeys.h"
#include "core/SceneNames.h"
#include "menus/MenuPrefs.h"
#include "menus/StartPromo.h"
#include "platform/PrefsStore.h"
#include "platform/World.h"

namespace dh {

namespace {
constexpr float kMenuDelay = 2.0f;
} // namespace

void AutoLoadMenuScene::onStart() {
    writeInt(world(), keys::SharkLevelPopup, 0);
    writeInt(world(), keys::RatePopup, 0);
    const bool launchedBefore = world().prefs() && world().prefs()->hasKey(keys::SceneLoadCount);
    if (launchedBefore)
        addInt(world(), keys::SceneLoadCount, 1);
    else
        writeInt(world(), keys::SceneLoadCount, 1);
    writeInt(world(), keys::FromWin, 0);
    writeInt(world(), keys::MenuAd, 0);
    startRoutine(LoadMenuScene(kMenuDelay));
}

Routine AutoLoadMenuScene::LoadMenuScene(float waitTime) {
    co_await waitSeconds(waitTime);
    // The menu promo ad's own buttons lead on to the menu; the timed load would cut it off.
    if (menuAdShowing(world())) co_return;
    world().loadScene(std::string(scenes::MainMenu));
}

DH_REGISTER(AutoLoadMenuScene) {}

} // namespace dh
