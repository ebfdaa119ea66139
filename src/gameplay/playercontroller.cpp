/*
 * Moves the player once per frame and derives camera height, animation, sound and health from that
 * motion. onFrame reads the input, lets climb() or walk() set moveDirection, then applies it in a
 * single move of the character controller; ground contact is read before and after that move to
 * detect take-off and landing. moveDirection, speed and airTime carry over between frames, so some
 * steps work with last frame's values. Damage comes from hard landings here or through the
 * registered op, and step 6 acts on the health that is left.
 */
#include "gameplay/playercontroller.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

#include "core/Contracts.h"
#include "core/SceneNames.h"
#include "gameplay/Script_Main.h"
#include "platform/World.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/kits/controls/TouchControls.h"
#include "platform/kits/weapons/PlayerRotation.h"
#include "platform/kits/weapons/WeaponSelector.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace dh {

namespace {

constexpr float kMovingShare = 0.1f; // share of the speed below which the player stands
constexpr float kLadderPull = 0.05f; // closer than this to the ladder's anchor: no pull
constexpr float kRunForward = 0.5f;  // forward speed needed to start running
constexpr float kEyeRate = 4;        // eye height follows at this rate per second
constexpr float kSpeedParamStep = 0.1f;
constexpr float kLandSoundGap = 0.8f;
constexpr float kHeadroom = 2.2f;
constexpr float kPainFade = 0.5f;
constexpr float kFullHealthShown = 1000; // health at which the pain overlay is clear

// Normalised, or zero for a zero vector.
Vec3 direction(Vec3 v) {
    const float len = glm::length(v);
    return len > 0 ? v / len : Vec3(0.0f);
}

bool playing(const Ref<AudioSource>& s) {
    return s && s->isPlaying();
}

} // namespace

void playercontroller::onCreate() {
    // A separate object that carries just the camera's yaw, so onFrame can read a level forward
    // vector from it.
    reference = world().createObject(object()->name + " reference");
    if (weaponroot) weaponanimator = weaponroot->get<Animator>();
    if (head) headanimator = head->get<Animator>();
    controller = object()->get<CharacterController>();
    rotatescript = object()->get<PlayerRotation>();
    inventory = object()->get<WeaponSelector>();
}

void playercontroller::onStart() {
    // climb() and footsteps() divide by speed before walk() first sets it, so it must have a value
    // here.
    speed = normalspeed;
    if (painflashtexture) painflashtexture->colour.a = 0;
    cameranextposition = camerahighposition;
}

void playercontroller::onFrame() {
    World& w = world();
    SceneObject* self = object();
    const float dt = w.deltaTime();

    // 1. Yaw of the camera only.
    if (reference && mycamera) {
        // Dropping pitch and roll keeps movement level: a camera at (30, 90, 0) gives (0, 90, 0),
        // so looking down does not steer the player into the ground.
        reference->setEulerAngles(Vec3(0.0f, mycamera->eulerAngles().y, 0.0f));
        forward = reference->forward();
    }
    // Forward turned a quarter circle about the vertical axis: (0, 0, 1) gives (1, 0, 0).
    right = Vec3(forward.z, 0.0f, -forward.x);

    // 2. Input, or the scripted forward walk.
    const Input& in = w.input();
    const float horizontal = in.axis(TouchControls::Horizontal);
    float vertical = 0;
    if (PlayerInput_Val) {
        SceneObject* statics = w.findWithTag(tags::Static);
        Script_Main* main = statics ? statics->get<Script_Main>() : nullptr;
        // seconds_ adds up frame times until MyTime; the first frame that finds it reached resets
        // the timer, brings cf back and clears PlayerInput_Val. That frame still walks forward,
        // and the stick takes over on the next.
        if (seconds_ < MyTime) {
            seconds_ += dt;
            if (main && main->cf) main->cf->setActive(false);
            if (!once) {
                once = true;
                if (main && main->Black_Screen) main->Black_Screen->setActive(true);
            }
        } else {
            seconds_ = 0;
            if (main && main->cf) main->cf->setActive(true);
            PlayerInput_Val = false;
            if (main && main->Black_Screen) main->Black_Screen->setActive(true);
        }
        vertical = 1;
    } else {
        vertical = in.axis(TouchControls::Vertical);
    }

    // 3.
    const Vec3 velocity = controller ? controller->velocity() : Vec3(0.0f);
    // Turned into the player's own axes, so z is the forward speed that walk() needs for its run
    // test.
    localvelocity = glm::inverse(self->rotation()) * velocity;
    const bool grounded = controller && controller->isGrounded();

    // 4. and 5.
    if (climbladder && !grounded && canclimb)
        climb(vertical);
    else
        walk(horizontal, vertical, grounded);

    // 6.
    if (hitpoints <= 0) {
        // The replacement takes its place and rotation from the player, so it is made before the
        // player goes. The remaining steps still run this frame.
        if (!Deadplayer.empty()) w.instantiate(Deadplayer.name, nullptr, self->position(), self->rotation());
        w.destroy(self);
    }

    // 7.
    if (mycamera) {
        const Vec3 local = mycamera->localPosition();
        // Covers a share of the remaining distance: at dt 0.05 the share is 0.2, so 1.0 heading
        // for 0.5 becomes 0.9. The clamp stops a frame longer than a quarter second from
        // overshooting.
        cameranewpositionY = glm::mix(local.y, cameranextposition, std::clamp(dt * kEyeRate, 0.0f, 1.0f));
        cameranewposition = Vec3(local.x, cameranewpositionY, local.z);
        mycamera->setLocalPosition(cameranewposition);
    }

    // 8.
    const float moving = glm::length(localvelocity);
    for (const Ref<Animator>& a : {weaponanimator, headanimator})
        if (a) {
            a->setBool("grounded", grounded);
            a->setFloat("speed", moving, dampTime, kSpeedParamStep);
        }

    // 9.
    if (controller) controller->move(moveDirection * dt);

    // 10.
    const bool nowGrounded = controller && controller->isGrounded();
    // prevGrounded holds last frame's result, so each branch runs just on the frame of the change.
    if (prevGrounded && !nowGrounded) {
        if (myAudioSource2) myAudioSource2->playOneShot(jumpclip);
    } else if (!prevGrounded && nowGrounded) {
        // airTime is still intact, as walk() clears it only on the next grounded frame. With
        // falltreshold 1 and falldamage 20, 1.5 seconds in the air cost 1.5 * 20 * 2 = 60.
        if (airTime > falltreshold) Damage(airTime * falldamage * 2);
        if (!playing(myAudioSource) && w.time() > nextcheck && myAudioSource2)
            myAudioSource2->playOneShot(landclip);
        // Each landing, heard or not, moves the mark: one at 10.0 blocks the sound until 10.8, and
        // another at 10.5 extends that to 11.3.
        nextcheck = static_cast<float>(w.time()) + kLandSoundGap;
    }
    prevGrounded = nowGrounded;

    // 11. Not clamped: health may end a frame slightly above the maximum.
    if (maxhitpoints > hitpoints) hitpoints += regen * dt;

    // 12. Halves round to the even neighbour.
    if (healthtext) healthtext->text = std::to_string(static_cast<long>(std::nearbyint(hitpoints / 10.0f)));
    if (painflashtexture) {
        // Each frame restarts a half-second fade toward the target, as a cross-fade would.
        float& a = painflashtexture->colour.a;
        // At 400 health the target is 0.6; from 0 with dt 0.05 the share is 0.1 and alpha becomes
        // 0.06. The cap at 1 keeps a long frame from passing the target.
        a += (1 - hitpoints / kFullHealthShown - a) * std::min(1.0f, dt / kPainFade);
    }
}

void playercontroller::climb(float vertical) {
    if (inventory) inventory->hideWeapons();
    // Time on the ladder must not count as falling, or the next landing could hurt.
    airTime = 0;
    crouching = false;
    if (myAudioSource) {
        // The loop plays only while the player really moves: at speed 4, anything slower than 0.4
        // stops it.
        if (glm::length(localvelocity) / speed >= kMovingShare) {
            myAudioSource->clip = climbloop;
            if (!myAudioSource->isPlaying()) {
                myAudioSource->loop = true;
                myAudioSource->play();
            }
        } else {
            myAudioSource->stop();
        }
    }
    const Vec3 toLadder = ladderposition - object()->position();
    addVector = glm::length(toLadder) > kLadderPull ? direction(toLadder) : Vec3(0.0f);
    if (rotatescript) rotatescript->setClimbing(true, ladderforward);
    // The product is normalised, so only the sign of vertical matters: 0.3 and 1 climb equally
    // fast. Replacing the whole of moveDirection also drops any fall speed built up before.
    moveDirection = (direction(vertical * climbdirection) + addVector) * climbspeed;
}

void playercontroller::walk(float horizontal, float vertical, bool grounded) {
    World& w = world();
    const Input& in = w.input();
    const float dt = w.deltaTime();
    const float now = static_cast<float>(w.time());
    if (inventory) inventory->showWeapons();
    if (rotatescript) rotatescript->setClimbing(false, ladderforward);
    // Normalising keeps diagonals from being faster: 1 and 1 become about 0.71 each. A half-tilted
    // stick also gives full speed.
    targetVelocity = direction(horizontal * right + vertical * forward);

    if (grounded) {
        airTime = 0;
        // Tested on the press, not while held, since crouchcheck toggles and would flip the
        // posture each frame.
        if (in.pressed(TouchControls::Crouch)) crouchcheck();
        if (controller) {
            controller->height = crouching ? crouchHeight : normalHeight;
            // Half the height keeps the capsule's foot at the object's origin in both postures.
            controller->center = Vec3(0.0f, controller->height / 2, 0.0f);
        }
        canrun = canrun2 = canclimb = !crouching;
        cameranextposition = crouching ? cameralowposition : camerahighposition;
        // The airborne branch pushes nextjump on each frame, so a held button jumps again only
        // once the player has been down for longer than jumpinterval.
        if (in.held(TouchControls::Jump) && now > nextjump) {
            nextjump = now + jumpinterval;
            // Used as an upward speed, not a height: with jumpHeight 8 and gravity 20 the rise
            // ends after 0.4 seconds.
            moveDirection.y = jumpHeight;
            if (myAudioSource) myAudioSource->playOneShot(jumpclip);
            setAnimBool("jump", true);
            // A jump also tries to stand up; under a low ceiling crouchcheck refuses and the
            // player stays crouched.
            if (crouching) crouchcheck();
        } else {
            setAnimBool("jump", false);
        }
        footsteps();
    } else {
        airTime += dt;
        moveDirection.y -= gravity * dt;
        nextjump = now + jumpinterval;
        if (myAudioSource) myAudioSource->pause();
    }

    // localvelocity comes from an earlier move, so a standing start walks first and runs once it
    // is faster than kRunForward.
    running = in.held(TouchControls::Run) && canrun && canrun2 && localvelocity.z > kRunForward;
    speed = running ? runspeed : crouching ? crouchspeed : normalspeed;
    if (respondstoInput) {
        targetVelocity *= speed;
        moveDirection.x = targetVelocity.x;
        moveDirection.z = targetVelocity.z;
    } else {
        // Only the horizontal part is cleared, so a player who ignores input still falls.
        moveDirection.x = 0;
        moveDirection.z = 0;
    }
}

void playercontroller::footsteps() {
    if (!myAudioSource) return;
    AudioSource& source = *myAudioSource;
    // speed is still last frame's here, as walk() updates it after this call, so it belongs to the
    // same move as the measured velocity.
    if (glm::length(localvelocity) / speed < kMovingShare) {
        source.pause();
        return;
    }
    // Exact comparison works because walk() copies one of the speed fields into speed unchanged.
    if (speed == runspeed) {
        if (source.clip == walkloop || source.clip == crouchloop) source.clip = runloop;
    } else if (speed != crouchspeed) {
        source.clip = walkloop;
    } else if (source.clip == walkloop || source.clip == runloop) {
        source.clip = crouchloop;
    }
    if (!source.isPlaying()) {
        source.loop = true;
        source.play();
    }
}

void playercontroller::setAnimBool(const char* name, bool value) {
    if (weaponanimator) weaponanimator->setBool(name, value);
    if (headanimator) headanimator->setBool(name, value);
}

void playercontroller::crouchcheck() {
    PhysicsWorld* physics = world().system<PhysicsWorld>();
    RaycastHit hit;
    // Probes upward for kHeadroom before a change of posture in either direction; without a
    // physics world nothing blocks.
    const bool blocked = physics && physics->raycast(object()->position(), Vec3(0.0f, 1.0f, 0.0f), kHeadroom,
                                                     hit, static_cast<std::uint32_t>(mask));
    if (!blocked) crouching = !crouching;
}

void playercontroller::Damage(float damage) {
    if (recoilCamera)
        for (const auto& c : recoilCamera->components())
            contract::CameraRotation::dorecoil.call(c.get(), damage / 3);
    if (!playing(myAudioSource) && hitpoints >= 0 && myAudioSource2 && !hurtsounds.empty()) {
        // The clip just played moves to the front, where the pick cannot reach it next time.
        std::size_t i = 0;
        // A single clip is taken directly, since a range from 1 to 0 is invalid for the
        // distribution.
        if (hurtsounds.size() > 1)
            i = std::uniform_int_distribution<std::size_t>(1, hurtsounds.size() - 1)(world().random());
        myAudioSource2->clip = hurtsounds[i];
        myAudioSource2->pitch = 0.9f + 0.1f * std::uniform_real_distribution<float>(0, 1)(world().random());
        myAudioSource2->play();
        std::swap(hurtsounds[i], hurtsounds[0]);
    }
    // Applied whether or not a sound played, and not held at zero; step 6 of onFrame treats zero
    // and below as death.
    hitpoints -= damage;
}

DH_REGISTER(playercontroller) {
    t.field("respondstoInput", &playercontroller::respondstoInput)
        .field("mycamera", &playercontroller::mycamera)
        .field("reference", &playercontroller::reference)
        .field("jumpHeight", &playercontroller::jumpHeight)
        .field("jumpinterval", &playercontroller::jumpinterval)
        .field("nextjump", &playercontroller::nextjump)
        .field("maxhitpoints", &playercontroller::maxhitpoints)
        .field("hitpoints", &playercontroller::hitpoints)
        .field("regen", &playercontroller::regen)
        .field("healthtext", &playercontroller::healthtext)
        .field("hurtsounds", &playercontroller::hurtsounds)
        .field("painflashtexture", &playercontroller::painflashtexture)
        .field("alpha", &playercontroller::alpha)
        .field("recoilCamera", &playercontroller::recoilCamera)
        .field("gravity", &playercontroller::gravity)
        .field("rotatespeed", &playercontroller::rotatespeed)
        .field("speed", &playercontroller::speed)
        .field("normalspeed", &playercontroller::normalspeed)
        .field("runspeed", &playercontroller::runspeed)
        .field("crouchspeed", &playercontroller::crouchspeed)
        .field("crouchHeight", &playercontroller::crouchHeight)
        .field("crouching", &playercontroller::crouching)
        .field("normalHeight", &playercontroller::normalHeight)
        .field("camerahighposition", &playercontroller::camerahighposition)
        .field("cameralowposition", &playercontroller::cameralowposition)
        .field("cameranewpositionY", &playercontroller::cameranewpositionY)
        .field("cameranewposition", &playercontroller::cameranewposition)
        .field("cameranextposition", &playercontroller::cameranextposition)
        .field("dampTime", &playercontroller::dampTime)
        .field("moveAmount", &playercontroller::moveAmount)
        .field("smoothSpeed", &playercontroller::smoothSpeed)
        .field("forward", &playercontroller::forward)
        .field("moveDirection", &playercontroller::moveDirection)
        .field("right", &playercontroller::right)
        .field("movespeed", &playercontroller::movespeed)
        .field("localvelocity", &playercontroller::localvelocity)
        .field("climbladder", &playercontroller::climbladder)
        .field("ladderRotation", &playercontroller::ladderRotation)
        .field("ladderposition", &playercontroller::ladderposition)
        .field("ladderforward", &playercontroller::ladderforward)
        .field("climbdirection", &playercontroller::climbdirection)
        .field("climbspeed", &playercontroller::climbspeed)
        .field("canclimb", &playercontroller::canclimb)
        .field("addVector", &playercontroller::addVector)
        .field("running", &playercontroller::running)
        .field("canrun", &playercontroller::canrun)
        .field("myAudioSource", &playercontroller::myAudioSource)
        .field("myAudioSource2", &playercontroller::myAudioSource2)
        .field("walkloop", &playercontroller::walkloop)
        .field("runloop", &playercontroller::runloop)
        .field("crouchloop", &playercontroller::crouchloop)
        .field("climbloop", &playercontroller::climbloop)
        .field("jumpclip", &playercontroller::jumpclip)
        .field("landclip", &playercontroller::landclip)
        .field("targetDirection", &playercontroller::targetDirection)
        .field("canrun2", &playercontroller::canrun2)
        .field("hideselectedweapon", &playercontroller::hideselectedweapon)
        .field("targetVelocity", &playercontroller::targetVelocity)
        .field("falldamage", &playercontroller::falldamage)
        .field("MyTime", &playercontroller::MyTime)
        .field("airTime", &playercontroller::airTime)
        .field("falltreshold", &playercontroller::falltreshold)
        .field("prevGrounded", &playercontroller::prevGrounded)
        .field("Deadplayer", &playercontroller::Deadplayer)
        .field("weaponroot", &playercontroller::weaponroot)
        .field("weaponanimator", &playercontroller::weaponanimator)
        .field("head", &playercontroller::head)
        .field("headanimator", &playercontroller::headanimator)
        .field("mask", &playercontroller::mask)
        .field("controller", &playercontroller::controller)
        .field("rotatescript", &playercontroller::rotatescript)
        .field("inventory", &playercontroller::inventory)
        .field("nextcheck", &playercontroller::nextcheck)
        .field("PlayerInput_Val", &playercontroller::PlayerInput_Val)
        .field("seconds_", &playercontroller::seconds_)
        .field("once", &playercontroller::once)
        .op("Damage", &playercontroller::Damage)
        .op("crouchcheck", &playercontroller::crouchcheck);
}

} // namespace dh
