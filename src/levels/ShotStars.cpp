/*
 * Turns the shared controller's kill and hit counters into a line of stars on activation; without
 * a controller or a label the text stays as it is.
 */
#include "levels/ShotStars.h"

#include <algorithm>
#include <climits>

#include "gameplay/Script_Main.h"
#include "platform/SceneObject.h"
#include "platform/ui/TextLabel.h"

namespace dh {

int ShotStars::starsFor(std::int32_t kills, std::int32_t killShots) {
    if (kills <= 0) return 1;
    if (killShots >= kills) return 3;
    // Doubling in 64 bits avoids both halves and overflow: of 5 kills, 3 kill shots give 6, so two
    // stars; 2 give 4, so one.
    return 2 * static_cast<std::int64_t>(killShots) >= kills ? 2 : 1;
}

std::string ShotStars::text(int stars) {
    std::string out;
    for (int i = 0; i < 3; ++i)
        out += std::string(i ? " " : "") + (i < stars ? "\u2605" : "\u2606");
    return out;
}

void ShotStars::onActivate() {
    const Script_Main* c = Script_Main::Script_Main_Reference.get();
    auto* label = object()->get<TextLabel>();
    if (!c || !label) return;
    // Summed in 64 bits and capped below, so the narrowing cannot wrap.
    const std::int64_t killShots = static_cast<std::int64_t>(c->Headshots) + c->Brainshot + c->Heartshot + c->Lungshot;
    label->text = text(starsFor(c->IAmDead, static_cast<std::int32_t>(std::min<std::int64_t>(killShots, INT32_MAX))));
}

DH_REGISTER(ShotStars) {}

} // namespace dh
