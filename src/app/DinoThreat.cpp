/*
 * Measures how near one dinosaur is to ending the level by polling the attack components on it.
 * Distance attacks go through one shared lambda that keeps the smallest remainder, while eating
 * attacks yield a bar level and a frame count. The three numbers start at infinity and only go
 * down, so a dinosaur with no live attack keeps them there.
 */
#include "app/DinoThreat.h"

#include <algorithm>

#include "dinos/AttackScript.h"
#include "dinos/Attack_Default.h"
#include "dinos/Attack_Player.h"
#include "dinos/Attacklev5script.h"
#include "dinos/ComeAndAttackScript.h"
#include "dinos/MoveTowardPlayer_.h"
#include "gameplay/Script_Main.h"
#include "platform/SceneObject.h"
#include "platform/ui/Image.h"

namespace dh {

namespace {

// The trigger distances of the attack behaviours.
constexpr float kChargeTrigger = 10;
constexpr float kRamTrigger = 4;
constexpr float kComeTrigger = 5;
constexpr float kWalkTrigger = 3;
constexpr float kGoalTrigger = 10;
constexpr float kLev5PlayerTrigger = 5;
// A feeder walks this far per frame and starts eating this near its spot.
constexpr float kFeederStep = 0.2f;
constexpr float kFeedDistance = 2;

bool live(const Behaviour& b) {
    return b.enabled();
}

} // namespace

DinoThreat DinoThreat::of(const SceneObject& dino) {
    DinoThreat t;
    if (!dino.activeInHierarchy()) return t;
    const Vec3 at = dino.position();
    const Script_Main* main = Script_Main::Script_Main_Reference.get();
    const SceneObject* player = main ? main->Player_ref.get() : nullptr;
    auto consider = [&](const SceneObject* target, float trigger) {
        if (!target) return;
        // Goes negative inside the trigger: 8 m from a target with trigger 10 gives -2, which
        // still ranks as nearer.
        const float left = glm::distance(at, target->position()) - trigger;
        if (left < t.metres) {
            t.metres = left;
            t.atPlayer = target == player;
        }
    };
    for (const Attack_Default* c : dino.getAll<Attack_Default>())
        if (live(*c) && !c->a) consider(c->Gob_player.get(), kChargeTrigger);
    for (const Attack_Player* c : dino.getAll<Attack_Player>())
        if (live(*c) && !c->a1) consider(player, kRamTrigger);
    for (const ComeAndAttackScript* c : dino.getAll<ComeAndAttackScript>())
        if (live(*c) && !c->once) consider(player, kComeTrigger);
    // A component without a target of its own is measured against the player.
    for (const MoveTowardPlayer_* c : dino.getAll<MoveTowardPlayer_>())
        if (live(*c)) consider(c->player_ ? c->player_.get() : player, kWalkTrigger);
    for (const Attacklev5script* c : dino.getAll<Attacklev5script>()) {
        if (!live(*c)) continue;
        // The goal stops counting once the attack flag is set; the player's distance counts either
        // way.
        if (!c->attack_) consider(c->Endpos.get(), kGoalTrigger);
        consider(player, kLev5PlayerTrigger);
    }
    for (const AttackScript* c : dino.getAll<AttackScript>()) {
        if (!live(*c) || !c->tenthealth) continue;
        const Image* bar = c->tenthealth->get<Image>();
        // Skipping a rate of zero or less keeps the division below from giving infinite or
        // negative frames.
        if (!bar || !(c->decrese > 0)) continue;
        t.food = std::min(t.food, bar->fillAmount());
        float frames = bar->fillAmount() / c->decrese;
        // The walk counts only until eating starts: 12 m away leaves 10 m, or 50 frames, and half
        // a bar at 0.01 per frame adds 50 more.
        if (!c->once && c->Endpos)
            frames += std::max(0.0f, glm::distance(at, c->Endpos->position()) - kFeedDistance) / kFeederStep;
        t.foodFrames = std::min(t.foodFrames, frames);
    }
    return t;
}

} // namespace dh
