/*
 * Takes a menu dinosaur through its entrance and exit with two flags. Until Once is set, each
 * frame steps it toward Endpos; then it waits for the animator to report "Last", which sets once2,
 * and from there it drifts toward Gob_player until the delayed DisableOwn hides it. Activating it
 * again restores the pose recorded at the start and clears both flags, so the walk can repeat.
 */
#include "menus/MainMenu_Anim.h"

#include <algorithm>

#include "core/SceneHelpers.h"
#include "platform/World.h"
#include "platform/anim/Animator.h"

namespace dh {

namespace {

// Distance covered per frame, whatever the frame time; turning and leaving are scaled by the frame
// time instead.
constexpr float kStep = 0.2f;
constexpr float kArrived = 2.0f;
constexpr float kTurnRate = 0.2f;
constexpr float kLeaveRate = 0.08f;
constexpr float kLeaveSeconds = 9.0f;

void turnToward(SceneObject& o, Vec3 target, float fraction) {
    Quat facing;
    if (lookRotation(target - o.position(), facing))
        o.setRotation(glm::slerp(o.rotation(), facing, std::clamp(fraction, 0.0f, 1.0f)));
}

} // namespace

void MainMenu_Anim::onStart() {
    mytrans = object();
    pos = object()->position();
    rot = object()->eulerAngles();
}

void MainMenu_Anim::onActivate() {
    // A DisableOwn still pending from an earlier showing would hide the object in the middle of
    // the new walk.
    cancelInvokes();
    // onStart sets mytrans together with the pose; while it is empty there is no pose to go back
    // to.
    if (!mytrans) return;
    object()->setPosition(pos);
    object()->setEulerAngles(rot);
    Once = false;
    once2 = false;
}

void MainMenu_Anim::onFrame() {
    SceneObject& me = *object();
    const float dt = world().deltaTime();
    auto* animator = me.getInChildren<Animator>(true);
    if (!Once && Endpos) {
        const Vec3 to = Endpos->position();
        const Vec3 way = to - me.position();
        const float left = glm::length(way);
        // The last step lands exactly on the target instead of passing it, and the same test keeps
        // a zero distance out of the division.
        me.setPosition(left <= kStep ? to : me.position() + way / left * kStep);
        turnToward(me, to, dt * kTurnRate);
        dis = glm::length(to - me.position());
    }
    // Without Endpos, dis keeps its old value, so at its default of 0 the object counts as arrived
    // on the first frame.
    if (dis < kArrived && !Once) {
        Once = true;
        if (animator) animator->play("Idle");
    }
    if (animator && animator->currentStateName() == "Last" && !once2) {
        once2 = true;
        invokeLater("DisableOwn", kLeaveSeconds);
        animator->play("Walk");
        setActive(nextDino, true);
    }
    if (once2 && Gob_player) {
        const Vec3 to = Gob_player->position();
        turnToward(me, to, dt * kTurnRate);
        // Moves by a share of what remains, so it slows as it gets nearer: at 60 frames a second
        // each frame covers about 0.13% of the distance.
        me.setPosition(glm::mix(me.position(), to, std::clamp(dt * kLeaveRate, 0.0f, 1.0f)));
    }
}

void MainMenu_Anim::DisableOwn() {
    object()->setActive(false);
}

DH_REGISTER(MainMenu_Anim) {
    t.field("Endpos", &MainMenu_Anim::Endpos)
        .field("Gob_player", &MainMenu_Anim::Gob_player)
        .field("nextDino", &MainMenu_Anim::nextDino)
        .field("dis", &MainMenu_Anim::dis)
        .field("Once", &MainMenu_Anim::Once)
        .field("once2", &MainMenu_Anim::once2)
        .field("mytrans", &MainMenu_Anim::mytrans)
        .field("pos", &MainMenu_Anim::pos)
        .field("rot", &MainMenu_Anim::rot)
        .op("DisableOwn", &MainMenu_Anim::DisableOwn);
}

} // namespace dh
