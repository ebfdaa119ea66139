/*
 * Drives the player controller frame by frame through scripted walks, crouching, jumps, falls,
 * damage and death, and compares its fields with what happens in the scene. Walker extends the
 * hunt with a wired player, and each test then sets controller fields or presses a button and
 * steps the world, since most effects appear in the controller's own frame. A probe on the camera
 * records the recoil kicks, which lets the tests check both the size of a kick and whether one was
 * sent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HuntFixture.h"
#include "gameplay/playercontroller.h"
#include "platform/audio/AudioSource.h"
#include "platform/kits/weapons/PlayerRotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/GroundCollider.h"
#include "platform/ui/TextLabel.h"

namespace dh::test {

// Hears the recoil message the player controller sends to its camera.
class RecoilProbe : public Behaviour {
public:
    std::vector<float> kicks;
    void dorecoil(float amount) { kicks.push_back(amount); }
};
// Registering the method under this op name lets the message reach a class that the controller
// knows nothing about.
DH_REGISTER(RecoilProbe) {
    t.op("dorecoil", &RecoilProbe::dorecoil);
}

namespace {

constexpr int kPlayerLayer = 1;

// The hunt with flat ground and a walking player: capsule, body turn, weapon slots, a camera at
// eye height under a head, two audio sources and a health label.
struct Walker : Hunt {
    SceneObject* body = nullptr;
    SceneObject* camera = nullptr;
    playercontroller* pc = nullptr;
    CharacterController* cc = nullptr;
    RecoilProbe* recoil = nullptr;
    TextLabel* label = nullptr;

    explicit Walker(Vec3 feet = Vec3(0.0f)) {
        w.createObject("Ground")->add<GroundCollider>();
        body = w.createObject("Walker");
        // The body stays inactive while its components are added and wired. Activating it earlier
        // would let the controller run without its camera, audio sources and clips.
        body->setActive(false);
        body->setPosition(feet);
        cc = body->add<CharacterController>();
        cc->center = Vec3(0, 1, 0);
        cc->layer = kPlayerLayer;
        body->add<PlayerRotation>();
        body->add<WeaponSelector>();
        auto* steps = body->add<AudioSource>();
        SceneObject* head = w.createObject("Head", body);
        camera = w.createObject("Camera", head);
        camera->setLocalPosition(Vec3(0, 1.75f, 0));
        recoil = camera->add<RecoilProbe>();
        SceneObject* voice = w.createObject("Voice", body);
        auto* oneShots = voice->add<AudioSource>();
        label = w.createObject("Health")->add<TextLabel>();
        pc = body->add<playercontroller>();
        pc->mycamera = camera;
        pc->recoilCamera = camera;
        pc->head = head;
        pc->healthtext = label;
        pc->myAudioSource = steps;
        pc->myAudioSource2 = oneShots;
        pc->walkloop = "step_walk";
        pc->runloop = "step_run";
        pc->crouchloop = "step_crouch";
        pc->jumpclip = "jump";
        pc->landclip = "land";
        // Three different clips, so the damage test can tell which one was drawn and where it went
        // in the list.
        pc->hurtsounds = {"hurt", "land", "jump"};
        pc->Deadplayer = {"Gameplay/DeadPlayer"};
        // Without regeneration the hit points change only through what a test does, so exact
        // comparisons hold.
        pc->regen = 0;
        pc->mask = ~(1 << kPlayerLayer); // the player's own capsule never blocks him
        body->setActive(true);
        // One frame lets the activated player start up before a test touches it.
        frames(1);
    }
    // Runs one frame with the button pressed in it. The press has to fall between beginFrame and
    // runFrame, which frames() leaves no room for because it steps the world in one call.
    void pressFrame(std::string_view button) {
        w.beginFrame(dt);
        w.input().press(button);
        w.runFrame();
    }
};

TEST(ScriptedWalk, LastsMyTimeAndWalksInItsLastFrameToo) {
    Walker p;
    // Switched on beforehand, so that the walk can be seen to hide it and its end to bring it
    // back.
    p.main->cf->setActive(true);
    p.frames(30);
    p.pc->MyTime = 8;
    p.pc->PlayerInput_Val = true;

    // Frames that add their time until the walk has lasted 8 seconds, then one that ends it.
    float seconds = 0;
    // Sums dt in floats instead of assuming 8 * 60 = 480 frames, because rounding in the sum can
    // move the crossing of 8 seconds by a frame.
    int walking = 0;
    while (seconds < 8) {
        seconds += dt;
        ++walking;
    }
    for (int i = 0; i < walking; ++i) {
        p.frames(1);
        ASSERT_TRUE(p.pc->PlayerInput_Val) << "frame " << i;
        EXPECT_FALSE(p.main->cf->activeSelf());
    }
    // Taken before the ending frame, to prove that this frame still moves the player although it
    // also clears the flag.
    const float zBefore = p.body->position().z;
    p.frames(1);
    EXPECT_FALSE(p.pc->PlayerInput_Val);
    // The timer has to return to zero, or the next scripted walk would begin with time already
    // used up.
    EXPECT_EQ(p.pc->seconds_, 0);
    EXPECT_TRUE(p.main->cf->activeSelf());
    EXPECT_GT(p.body->position().z, zBefore);
    // The tolerance leaves room for the extra step of the last frame.
    EXPECT_NEAR(p.body->position().z, 8 * p.pc->normalspeed, 0.5f);
}

TEST(ScriptedWalk, FadesAtTheFirstStartOnlyAndAtEveryEnd) {
    Walker p;
    p.pc->MyTime = 0.5f;
    p.pc->PlayerInput_Val = true;
    p.frames(1);
    EXPECT_TRUE(p.main->Black_Screen->activeSelf());
    // A walk of 0.5 seconds takes about 30 frames, so 41 in all are enough to end it.
    p.frames(40);
    EXPECT_FALSE(p.pc->PlayerInput_Val);

    // Hidden by hand, so that a fade at the second start would show. Ten frames in, the walk is
    // still running and the screen must be off; thirty more pass the end, which fades again.
    p.main->Black_Screen->setActive(false);
    p.pc->PlayerInput_Val = true;
    p.frames(10);
    EXPECT_FALSE(p.main->Black_Screen->activeSelf());
    p.frames(30);
    EXPECT_FALSE(p.pc->PlayerInput_Val);
    EXPECT_TRUE(p.main->Black_Screen->activeSelf());
}

struct CeilingCase {
    const char* name;
    float height; // of the ceiling's underside above the feet; 0: none
    bool crouches;
};

class Crouch : public ::testing::TestWithParam<CeilingCase> {};

// Toggles crouch once from standing. Room overhead is needed even to go down, so a low ceiling
// leaves the capsule height, the camera target and the ability to run as they were.
TEST_P(Crouch, NeedsRoomToToggle) {
    const CeilingCase& c = GetParam();
    Walker p;
    if (c.height > 0) {
        SceneObject* ceiling = p.w.createObject("Ceiling");
        // The box is 1 unit high and centred on its position, hence the half unit: an underside at
        // 2 puts the centre at 2.5 and the top at 3.
        ceiling->setPosition(Vec3(0, c.height + 0.5f, 0));
        ceiling->add<BoxCollider>()->size = Vec3(6, 1, 6);
    }
    // The player settles on the ground first; the assertion keeps a player still in the air from
    // being mistaken for a refused crouch.
    p.frames(10);
    ASSERT_TRUE(p.cc->isGrounded());
    p.pressFrame("Crouch");
    EXPECT_EQ(p.pc->crouching, c.crouches);
    EXPECT_EQ(p.cc->height, c.crouches ? p.pc->crouchHeight : p.pc->normalHeight);
    EXPECT_EQ(p.pc->cameranextposition, c.crouches ? p.pc->cameralowposition : p.pc->camerahighposition);
    EXPECT_EQ(p.pc->canrun, !c.crouches);
}

INSTANTIATE_TEST_SUITE_P(Ceilings, Crouch,
                         ::testing::Values(CeilingCase{"open", 0, true}, CeilingCase{"high", 3, true},
                                           CeilingCase{"low", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Crouch, AJumpWhileCrouchedStandsUp) {
    Walker p;
    p.frames(100); // past the first jump time
    p.pressFrame("Crouch");
    ASSERT_TRUE(p.pc->crouching);
    // A single frame both ends the crouch and starts the jump, with jumpHeight used directly as
    // the upward part of the movement.
    p.pressFrame("Jump");
    EXPECT_FALSE(p.pc->crouching);
    EXPECT_EQ(p.pc->moveDirection.y, p.pc->jumpHeight);
}

// Damage is air time times falldamage times 2, and the kick is a third of the damage. After 3
// seconds in the air, that is 60 points lost, 940 left and a kick of 20.
TEST(Fall, AHardLandingHurtsByAirTime) {
    Walker p(Vec3(0, 70, 0));
    p.pc->falldamage = 10;
    // The frame limit ends the loop if the player never lands.
    while (!p.cc->isGrounded() && p.w.frame() < 1000)
        p.frames(1);
    ASSERT_GT(p.pc->airTime, 2.5f);
    EXPECT_NEAR(p.pc->hitpoints, 1000 - p.pc->airTime * 10 * 2, 1e-3f);
    ASSERT_EQ(p.recoil->kicks.size(), 1u);
    EXPECT_NEAR(p.recoil->kicks[0], p.pc->airTime * 20 / 3, 1e-3f);
}

TEST(Fall, WithoutFallDamageALandingStillKicksTheCamera) {
    Walker p(Vec3(0, 70, 0));
    while (!p.cc->isGrounded() && p.w.frame() < 1000)
        p.frames(1);
    EXPECT_EQ(p.pc->hitpoints, 1000);
    // The landing message is sent whatever the damage, so there is exactly one kick and its
    // strength is 0.
    EXPECT_EQ(p.recoil->kicks, std::vector<float>{0});
}

TEST(Fall, AShortDropDoesNotHurt) {
    Walker p(Vec3(0, 3, 0));
    p.pc->falldamage = 10;
    // 120 frames are two seconds, ample for a drop of 3 units. Such a landing sends no kick at
    // all, unlike a hard one without damage.
    p.frames(120);
    EXPECT_TRUE(p.cc->isGrounded());
    EXPECT_EQ(p.pc->hitpoints, 1000);
    EXPECT_TRUE(p.recoil->kicks.empty());
}

struct HealthCase {
    float hitpoints;
    const char* shown;
};

class HealthText : public ::testing::TestWithParam<HealthCase> {};

TEST_P(HealthText, ShowsATenthRoundedHalfToEven) {
    Walker p;
    p.pc->hitpoints = GetParam().hitpoints;
    p.frames(1);
    EXPECT_EQ(p.label->text, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Readout, HealthText,
                         ::testing::Values(HealthCase{1000, "100"}, HealthCase{955, "96"},
                                           HealthCase{945, "94"}, HealthCase{0.4f, "0"}, HealthCase{5, "0"},
                                           HealthCase{15, "2"}, HealthCase{25, "2"}, HealthCase{35, "4"}));

TEST(Health, RegeneratesWithoutAClamp) {
    Walker p;
    p.pc->regen = 100;
    p.pc->hitpoints = 999.5f;
    p.frames(1);
    EXPECT_NEAR(p.pc->hitpoints, 999.5f + 100 * dt, 1e-3f);
    p.frames(1);
    EXPECT_NEAR(p.pc->hitpoints, 999.5f + 100 * dt, 1e-3f);
}

TEST(Health, DamagePlaysAHurtClipThatCannotComeNext) {
    Walker p;
    p.frames(10);
    p.pc->Damage(30);
    EXPECT_EQ(p.pc->hitpoints, 970);
    // The kick is a third of the damage: 30 / 3 = 10.
    EXPECT_EQ(p.recoil->kicks, std::vector<float>{10});
    const std::string played = p.pc->myAudioSource2->clip;
    EXPECT_NE(played, "hurt"); // index 0 is never drawn
    // The clip just played moves to index 0, which the draw leaves out, so the same sound cannot
    // come twice running.
    EXPECT_EQ(p.pc->hurtsounds[0], played);
    EXPECT_GE(p.pc->myAudioSource2->pitch, 0.9f);
    EXPECT_LE(p.pc->myAudioSource2->pitch, 1.0f);

    p.pc->Damage(-20); // heals
    EXPECT_EQ(p.pc->hitpoints, 990);
}

TEST(Health, DeathLeavesADeadBodyInThePlayersPlace) {
    Walker p(Vec3(3, 0, 4));
    p.frames(5);
    // The reference turns false once the object is destroyed, whereas the raw pointer in the
    // fixture must not be used after the death frame.
    Ref<SceneObject> body = p.body;
    p.pc->hitpoints = 0;
    p.frames(1);
    EXPECT_FALSE(body);
    SceneObject* dead = p.w.findByName("DeadPlayer");
    ASSERT_NE(dead, nullptr);
    EXPECT_NEAR(dead->position().x, 3, 1e-3f);
    EXPECT_NEAR(dead->position().z, 4, 1e-3f);
}

} // namespace
} // namespace dh::test
