/*
 * Keeps the tuning numbers, scene links and running state of the first-person player in one public
 * block, so other behaviours can read and write them directly. The engine drives it through the
 * three overridden hooks, while Damage and crouchcheck are open to other code. The private helpers
 * receive little beyond input axes and a grounded flag, so whatever else they need has to live in
 * these fields.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"

namespace dh {

// Forward declarations are enough because these types appear here only inside Ref; code that uses
// their members must include the full headers.
class Animator;
class AudioSource;
class CharacterController;
class Image;
class PlayerRotation;
class TextLabel;
class WeaponSelector;

// Moves the first-person player: walking, running, crouching, jumping, ladders, gravity and falls,
// eye height, footsteps, health with regeneration, its readout and pain flash, death. Level
// behaviours start a scripted forward walk by writing MyTime and then PlayerInput_Val.
class playercontroller : public Behaviour {
public:
    bool respondstoInput = true;
    Ref<SceneObject> mycamera;
    Ref<SceneObject> reference;
    float jumpHeight = 2;
    float jumpinterval = 1.5f;
    float nextjump = 1.2f;
    // Both defaults are 1000, so the player starts at full health; if one default changes, the
    // other has to follow.
    float maxhitpoints = 1000;
    float hitpoints = 1000;
    float regen = 100;
    Ref<TextLabel> healthtext;
    std::vector<std::string> hurtsounds;
    Ref<Image> painflashtexture;
    float alpha = 0;
    Ref<SceneObject> recoilCamera;
    float gravity = 20;
    float rotatespeed = 4;
    float speed = 0;
    // With the defaults, running (8) is twice as fast as walking (4), and crouching (1) is a
    // quarter of it.
    float normalspeed = 4;
    float runspeed = 8;
    float crouchspeed = 1;
    float crouchHeight = 1;
    bool crouching = false;
    float normalHeight = 2;
    // Each default eye height lies just below its body height: 1.75 under normalHeight 2, and 0.9
    // under crouchHeight 1.
    float camerahighposition = 1.75f;
    float cameralowposition = 0.9f;
    float cameranewpositionY = 0;
    Vec3 cameranewposition{0.0f};
    float cameranextposition = 0;
    float dampTime = 2;
    float moveAmount = 0;
    float smoothSpeed = 2;
    // Starts as a unit vector along +Z rather than zero, so it is a usable direction even before
    // the first frame.
    Vec3 forward{0.0f, 0.0f, 1.0f};
    Vec3 moveDirection{0.0f};
    Vec3 right{0.0f};
    float movespeed = 0;
    Vec3 localvelocity{0.0f};
    bool climbladder = false;
    Vec3 ladderRotation{0.0f}; // Euler degrees
    Vec3 ladderposition{0.0f};
    Vec3 ladderforward{0.0f};
    Vec3 climbdirection{0.0f};
    float climbspeed = 2;
    bool canclimb = true;
    Vec3 addVector{0.0f};
    bool running = false;
    bool canrun = true;
    Ref<AudioSource> myAudioSource;
    Ref<AudioSource> myAudioSource2;
    std::string walkloop;
    std::string runloop;
    std::string crouchloop;
    std::string climbloop;
    std::string jumpclip;
    std::string landclip;
    Vec3 targetDirection{0.0f};
    bool canrun2 = true;
    bool hideselectedweapon = false;
    Vec3 targetVelocity{0.0f};
    float falldamage = 0;
    float MyTime = 12;
    float airTime = 0;
    float falltreshold = 2;
    bool prevGrounded = false;
    TemplateRef Deadplayer;
    Ref<SceneObject> weaponroot;
    Ref<Animator> weaponanimator;
    Ref<SceneObject> head;
    Ref<Animator> headanimator;
    std::int32_t mask = -1; // layer bits that block standing up; -1 is every layer
    Ref<CharacterController> controller;
    Ref<PlayerRotation> rotatescript;
    Ref<WeaponSelector> inventory;
    float nextcheck = 0;
    bool PlayerInput_Val = false;
    float seconds_ = 0;
    bool once = false;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    void Damage(float damage);
    void crouchcheck();

private:
    void climb(float vertical);
    void walk(float horizontal, float vertical, bool grounded);
    void footsteps();
    void setAnimBool(const char* name, bool value);
};

} // namespace dh
