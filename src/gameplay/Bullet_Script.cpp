/*
 * Flies a bullet to Endpos by a fixed step per frame, then ends the shot in two timed stages.
 * onStart registers the bullet with the controller, detaches it and shifts the end point, so
 * Endpos must be set before then. onFrame moves it and, on arrival, schedules Off, which hides the
 * mesh, starts the dinosaur's death and schedules the removal of camera and bullet.
 */
#include "gameplay/Bullet_Script.h"

#include <glm/gtc/quaternion.hpp>

#include "core/Contracts.h"
#include "core/SceneNames.h"
#include "gameplay/Script_Main.h"
#include "platform/World.h"
#include "platform/anim/Animator.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"

namespace dh {

namespace {

// Per frame, not scaled by the clock: the flight goes on while the game is paused.
constexpr float kSpinDegrees = 20;
// At 0.9 units a frame, 90 units take 100 frames.
constexpr float kStep = 0.9f;
// Wider than one step, so the bullet still closes the last units while Off is waiting.
constexpr float kArrival = 3;
constexpr float kOffDelay = 0.4f;
// Counted from Off, so bullet and camera go 0.4 + 2 = 2.4 after arrival.
constexpr float kRemoveDelay = 2;
// The bullet stops short of the hit point along the world's -z axis.
constexpr Vec3 kShortOfHit{0.0f, 0.0f, -2.0f};

// Returns `to` itself once it is within one step, so the flight cannot overshoot and swing about
// its end point.
Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep) {
    const Vec3 d = to - from;
    const float len = glm::length(d);
    return len <= maxStep || len == 0.0f ? to : from + d / len * maxStep;
}

void play(SceneObject* o, const char* state) {
    if (auto* animator = o ? o->getInChildren<Animator>(true) : nullptr) animator->play(state);
}

bool dying(const SceneObject& dino) {
    const auto* animator = dino.getInChildren<Animator>(true);
    return animator && animator->currentStateName() == "Die";
}

} // namespace

void Bullet_Script::onStart() {
    SceneObject* statics = world().findWithTag(tags::Static);
    if (auto* controller = statics ? statics->get<Script_Main>() : nullptr)
        controller->I_Am_Bullet = object();
    // Left on its parent, the bullet would be carried along by the parent's later moves.
    object()->setParent(nullptr, true);
    Endpos += kShortOfHit;
}

void Bullet_Script::onFrame() {
    SceneObject* self = object();
    if (self->childCount() > 0) {
        SceneObject* mesh = self->child(0);
        mesh->setLocalRotation(mesh->localRotation() * glm::angleAxis(glm::radians(kSpinDegrees), Vec3(0, 0, 1)));
    }
    self->setPosition(moveTowards(self->position(), Endpos, kStep));
    Distance_ = glm::distance(self->position(), Endpos);
    // Once_ makes arrival a single event, since the distance stays under the limit on later
    // frames.
    if (Distance_ < kArrival && !Once_) {
        if (self->childCount() > 1) self->child(1)->setActive(false);
        Once_ = true;
        invokeLater("Off", kOffDelay);
        play(Camera_ref.get(), "Back");
    }
}

void Bullet_Script::Off() {
    SceneObject* self = object();
    // Only the renderer goes off: KillCam still reads the flight from this object until it is
    // removed.
    if (self->childCount() > 0)
        if (auto* renderer = self->child(0)->get<MeshRenderer>()) renderer->setEnabled(false);
    if (SceneObject* dino = Dinosaur_.get()) {
        // A dinosaur already dying, of its wounds or by an earlier bullet, falls on as it does.
        if (!dying(*dino)) {
            play(dino, "Die");
            if (auto* body = dino->get<RigidBody>()) body->freezeAll();
        }
        // Added to a dinosaur already dying as well; HuntHud drops dinosaurs that carry this
        // component from its danger cues.
        dino->addByTypeName(contract::DestroyDino::type.type());
    }
    world().destroy(Camera_ref.get(), kRemoveDelay);
    world().destroy(self, kRemoveDelay);
}

DH_REGISTER(Bullet_Script) {
    t.field("Camera_ref", &Bullet_Script::Camera_ref)
        .field("Dinosaur_", &Bullet_Script::Dinosaur_)
        .field("Endpos", &Bullet_Script::Endpos)
        .field("Once_", &Bullet_Script::Once_)
        .field("Distance_", &Bullet_Script::Distance_)
        .op("Off", &Bullet_Script::Off);
}

} // namespace dh
