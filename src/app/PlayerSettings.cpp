/*
 * Turns stored integers into usable settings and pushes them onto a world. Reading clamps the look
 * speed and replaces other unlisted values with defaults, so applying can use the fields without
 * checking them again.
 */
#include "app/PlayerSettings.h"

#include <algorithm>

#include "core/PrefsKeys.h"
#include "core/TouchLayout.h"
#include "platform/PrefsStore.h"
#include "platform/World.h"
#include "platform/ui/UiSystem.h"

namespace dh {

PlayerSettings PlayerSettings::read(const PrefsStore& store) {
    PlayerSettings s;
    const int look = store.getInt(keys::LookSpeed);
    // Zero means normal speed, not the slowest: 0 gives 1.0, while 150 gives 1.5 and 5 is raised
    // to 25, giving 0.25.
    s.lookScale = look == 0 ? 1.0f : std::clamp(look, 25, 300) / 100.0f;
    s.invertLook = store.getInt(keys::LookInvert) == 1;
    const int cap = store.getInt(keys::FpsCap);
    s.fpsCap = cap == 30 || cap == 60 ? cap : 0;
    const int text = store.getInt(keys::TextSize);
    s.textScale = text == 125 || text == 150 ? text / 100.0f : 1.0f;
    s.controls = touchlayout::read(store);
    return s;
}

void PlayerSettings::apply(World& world) const {
    world.input().setLookScale(Vec2(lookScale, invertLook ? -lookScale : lookScale));
    if (auto* ui = world.system<UiSystem>()) ui->setTextScale(textScale);
    if (auto* touch = world.findFirst<OnScreenControls>(); touch && !(touch->placement() == controls))
        touch->setPlacement(controls);
}

} // namespace dh
