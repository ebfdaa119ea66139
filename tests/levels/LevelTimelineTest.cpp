/*
 * Plays single levels of the real scene and measures when their behaviours wake dinosaurs, finish
 * and show the result. A test usually builds a LevelRun, switches the charges off with
 * calmDinosaurs so that the player survives, kills chosen objects, and steps frames until a flag
 * of the level flips. The world time read at that moment is the zero point for the next delay.
 * Because until() steps whole frames, delays are compared with a tolerance of a few kDt.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "LevelRun.h"
#include "dinos/Attack_Default.h"
#include "gameplay/playercontroller.h"
#include "levels/Lev10_Script.h"
#include "levels/Lev2Script.h"
#include "levels/Lev5Script.h"
#include "levels/Lev9_Script.h"
#include "levels/Lev_17script.h"
#include "levels/Lev_20script.h"
#include "levels/Level3_Script.h"
#include "levels/Level4Script.h"
#include "levels/MissionObj_Script.h"
#include "platform/anim/Animator.h"
#include "platform/kits/weapons/CameraRotation.h"
#include "platform/kits/weapons/PlayerRotation.h"
#include "platform/ui/TextLabel.h"

namespace dh::test {
namespace {

// False for an empty or destroyed reference too, so a failed check does not tell a sleeping object
// from a missing one.
bool awake(const Ref<SceneObject>& o) {
    return o && o->activeInHierarchy();
}

std::string label(const LevelRun& r) {
    return r.main().Ui_dinoCount->get<TextLabel>()->text;
}

// Brings an angle difference into -180 to 180, so equal headings compare as 0 whichever way they
// are written: a yaw of -270 against 90 differs by -360, which becomes 0.
float wrap(float degrees) {
    return std::remainder(degrees, 360.0f);
}

// The flags a, b, c and d mark the level's stages in order. Each is reached by killing just the
// dinosaurs the stage waits for, and the sleepers are checked before and after, so a wave that
// comes early fails as surely as one that never comes.
TEST(LevelTimeline, TwentiethLevelRunsItsWavesItsWalkAndItsCompletion) {
    LevelRun r(20);
    ASSERT_TRUE(r.loaded) << r.error;
    r.calmDinosaurs();
    auto& level = r.level<Lev_20script>();
    const auto& d = level.Dinos_;
    ASSERT_GE(d.size(), 10u);
    for (int i : {0, 1, 3, 4})
        EXPECT_TRUE(awake(d[i])) << i;
    for (int i : {2, 5, 6, 7, 8, 9})
        EXPECT_FALSE(awake(d[i])) << i;
    EXPECT_EQ(label(r), "0/" + std::to_string(level.Number_Of_Dinos));

    // The label counts the death at once; the next dinosaur wakes once the dead one is gone.
    r.kill(d[1]);
    // Two frames are enough for the death to reach the label but too few for the dead dinosaur to
    // be gone, which is why d[2] must still be asleep here.
    r.frames(2);
    EXPECT_EQ(label(r), "1/" + std::to_string(level.Number_Of_Dinos));
    EXPECT_FALSE(awake(d[2]));
    ASSERT_TRUE(r.until([&] { return level.a; }, 3));
    EXPECT_TRUE(awake(d[2]));
    EXPECT_FALSE(level.b);

    // With d[1] already dead, these four clear the first five entries and start the walk.
    for (int i : {0, 2, 3, 4})
        r.kill(d[i]);
    ASSERT_TRUE(r.until([&] { return level.b; }, 3));
    const double walkStart = r.w.time();
    auto* walker = r.main().Player_ref->get<playercontroller>();
    EXPECT_FALSE(level.Camera1->get<PlayerRotation>()->enabled());
    EXPECT_FALSE(level.camera2->get<CameraRotation>()->enabled());
    EXPECT_NEAR(wrap(level.Camera1->eulerAngles().y - 90), 0, 0.01);
    EXPECT_FLOAT_EQ(walker->MyTime, 18);
    EXPECT_TRUE(walker->PlayerInput_Val);
    for (int i : {5, 6, 9})
        EXPECT_FALSE(awake(d[i]));

    // Rest_On wakes three one second before the 18-second walk ends and gives the look back.
    ASSERT_TRUE(r.until([&] { return awake(d[9]); }, 20));
    // The 17 seconds are the walk's 18 less one. The input flag must still be set at this point
    // and drop only a second later, so the look comes back before the walk ends.
    EXPECT_NEAR(r.w.time() - walkStart, 17, 2 * kDt);
    EXPECT_TRUE(awake(d[5]) && awake(d[6]));
    EXPECT_TRUE(level.Camera1->get<PlayerRotation>()->enabled());
    EXPECT_TRUE(level.camera2->get<CameraRotation>()->enabled());
    EXPECT_TRUE(walker->PlayerInput_Val);
    ASSERT_TRUE(r.until([&] { return !walker->PlayerInput_Val; }, 2));
    EXPECT_NEAR(r.w.time() - walkStart, 18, 2 * kDt);

    // d[9] is left alive on purpose: the next pair must wake on the deaths of d[5] and d[6] alone.
    r.kill(d[5]);
    r.kill(d[6]);
    ASSERT_TRUE(r.until([&] { return level.c; }, 3));
    EXPECT_TRUE(awake(d[7]) && awake(d[8]));

    for (int i : {7, 8, 9})
        r.kill(d[i]);
    ASSERT_TRUE(r.until([&] { return level.d; }, 3));
    const double done = r.w.time();
    EXPECT_FALSE(r.main().pausebtn->activeSelf());
    EXPECT_FALSE(r.won());
    ASSERT_TRUE(r.until([&] { return r.won(); }, 5));
    EXPECT_NEAR(r.w.time() - done, 4, 2 * kDt);
    EXPECT_EQ(label(r), std::to_string(r.main().IAmDead) + "/" + std::to_string(level.Number_Of_Dinos));
}

TEST(LevelTimeline, SecondLevelDestroysItsFirstDinosaurInTheFirstFrame) {
    // The mission screen stays up so that the test can press Hunt itself and look at each single
    // frame after it.
    LevelRun r(2, false);
    ASSERT_TRUE(r.loaded) << r.error;
    r.frames(1);
    r.calmDinosaurs();
    auto& level = r.level<Lev2Script>();
    // Both references must be set before Hunt; otherwise a reference the scene never filled could
    // pass for a destroyed dinosaur below.
    ASSERT_TRUE(level.Dino1 && level.dino2);
    r.level<MissionObj_Script>().Hunt();
    // The level's first frame wakes Dino1 and destroys it; it is gone from the next frame on.
    r.frames(1);
    EXPECT_TRUE(level.Dino1.gone());
    EXPECT_TRUE(level.Asset_->activeInHierarchy());
    EXPECT_FALSE(awake(level.dino2));
    EXPECT_FALSE(level.a1);
    // The level notices the destroyed Dino1 one frame later, and only then sets a1 and wakes
    // dino2.
    r.frames(1);
    EXPECT_TRUE(level.a1);
    EXPECT_TRUE(awake(level.dino2));
    EXPECT_EQ(level.dino2->getInChildren<Animator>(true)->currentStateName(), "Eat");

    r.kill(level.dino2);
    ASSERT_TRUE(r.until([&] { return level.a2; }, 3));
    const double done = r.w.time();
    ASSERT_TRUE(r.until([&] { return r.won(); }, 4));
    EXPECT_NEAR(r.w.time() - done, 3, 2 * kDt);
}

// Two separate runs: the first does nothing and must lose on time, the second wins early and must
// not lose afterwards.
TEST(LevelTimeline, FourthLevelFailsAt120SecondsUnlessBothDinosaursAreGone) {
    {
        LevelRun r(4);
        ASSERT_TRUE(r.loaded) << r.error;
        r.calmDinosaurs();
        const double start = r.w.time();
        ASSERT_TRUE(r.until([&] { return r.lost(); }, 125));
        EXPECT_NEAR(r.w.time() - start, 120, 3 * kDt);
    }
    {
        LevelRun r(4);
        ASSERT_TRUE(r.loaded) << r.error;
        r.calmDinosaurs();
        auto& level = r.level<Level4Script>();
        r.seconds(60);
        r.kill(level.Dino1);
        r.kill(level.Dino2);
        ASSERT_TRUE(r.until([&] { return level.Once; }, 3));
        const double done = r.w.time();
        // The pending failure has to be cancelled at completion, or it would still strike at 120
        // seconds, after the win.
        EXPECT_FALSE(level.isInvoking("Levelfail"));
        ASSERT_TRUE(r.until([&] { return r.won(); }, 4));
        EXPECT_NEAR(r.w.time() - done, 3, 2 * kDt);
        // The 60 seconds before the kills, about 3 up to the win and these 70 add up to at least
        // 133, well past the 120-second limit.
        r.seconds(70);
        EXPECT_FALSE(r.lost());
    }
}

TEST(LevelTimeline, NinthLevelChainsItsAimsAndKillsItsDinosaurWithTheLast) {
    LevelRun r(9);
    ASSERT_TRUE(r.loaded) << r.error;
    r.calmDinosaurs();
    auto& level = r.level<Lev9_Script>();
    const Ref<SceneObject>* aims[] = {&level.Aim1, &level.Aim2, &level.Aim3,
                                      &level.Aim4, &level.Aim5, &level.Aim6};
    EXPECT_TRUE(awake(level.Dinosaur));
    EXPECT_TRUE(awake(level.Aim1));
    for (int i = 1; i < 6; ++i)
        EXPECT_FALSE(awake(*aims[i])) << i;

    // Stops at the fifth aim because each pass also checks its successor. The sixth has none:
    // shooting it completes the level, so it is handled after the loop.
    for (int i = 0; i < 5; ++i) {
        r.kill(*aims[i]);
        r.frames(1);
        EXPECT_TRUE(aims[i]->gone());
        EXPECT_FALSE(awake(*aims[i + 1])) << "wakes in the frame after the aim is gone";
        r.frames(1);
        EXPECT_TRUE(awake(*aims[i + 1])) << i + 1;
    }
    // Five aims are gone and the count is still 0, so shooting aims does not count as killing.
    EXPECT_EQ(r.main().IAmDead, 0);
    r.kill(level.Aim6);
    ASSERT_TRUE(r.until([&] { return level.Once; }, 1));
    const double done = r.w.time();
    r.frames(2);
    EXPECT_EQ(r.main().IAmDead, 1) << "the level's own kill counts like any other";
    ASSERT_TRUE(r.until([&] { return level.Dinosaur.gone(); }, 3));
    ASSERT_TRUE(r.until([&] { return r.won(); }, 5));
    EXPECT_NEAR(r.w.time() - done, 4, 2 * kDt);
}

TEST(LevelTimeline, SeventeenthLevelWakesItsLateDinosaursAt30And40And50Seconds) {
    LevelRun r(17);
    ASSERT_TRUE(r.loaded) << r.error;
    r.calmDinosaurs();
    auto& level = r.level<Lev_17script>();
    r.kill(level.Dino1);
    r.kill(level.Dino2);
    ASSERT_TRUE(r.until([&] { return level.a; }, 3));
    const double t0 = r.w.time();
    EXPECT_TRUE(awake(level.Dino6) && awake(level.Dino7));
    // The late ones come whether or not the two before them still live.
    r.kill(level.Dino6);
    r.kill(level.Dino7);
    const Ref<SceneObject>* late[] = {&level.Dino3, &level.Dino4, &level.Dino5};
    for (int i = 0; i < 3; ++i) {
        // Measured from the moment level.a was seen, not from the previous arrival: 30, 40 and 50
        // seconds for i = 0, 1 and 2.
        const double due = 30 + 10 * i;
        ASSERT_TRUE(r.until([&] { return awake(*late[i]); }, 60)) << i;
        EXPECT_NEAR(r.w.time() - t0, due, 2 * kDt) << i;
        EXPECT_FALSE(level.b);
        // Each late arrival dies at once, yet b must stay false until the third has come and gone.
        r.kill(*late[i]);
    }
    ASSERT_TRUE(r.until([&] { return level.b; }, 3));
    ASSERT_TRUE(r.until([&] { return r.won(); }, 5));
}

TEST(LevelTimeline, ThirdLevelSwitchesItselfOffAtCompletion) {
    LevelRun r(3);
    ASSERT_TRUE(r.loaded) << r.error;
    r.calmDinosaurs();
    auto& level = r.level<Level3_Script>();
    EXPECT_TRUE(level.enabled());
    r.kill(level.Dino1);
    r.kill(level.Dino2);
    ASSERT_TRUE(r.until([&] { return !level.enabled(); }, 3));
    const double done = r.w.time();
    EXPECT_FALSE(r.main().pausebtn->activeSelf());
    // Taken once the level is disabled. The same text after the win shows that nothing has
    // rewritten the label, while the delayed Reload still ran on the disabled behaviour.
    const std::string last = label(r);
    ASSERT_TRUE(r.until([&] { return r.won(); }, 3)) << "its Reload still runs";
    EXPECT_NEAR(r.w.time() - done, 2, 2 * kDt);
    EXPECT_EQ(label(r), last);
}

// The raptors' relay: a new one sets off only when the last one is gone, never on a timer.
TEST(LevelTimeline, FifthLevelRunsOneRaptorAtATime) {
    LevelRun r(5);
    ASSERT_TRUE(r.loaded) << r.error;
    // The charges are not calmed here, since the first raptor has to move by its own behaviour.
    auto& level = r.level<Lev5Script>();
    const std::vector<Ref<SceneObject>> raptors = {level.Dino1, level.Dino2, level.Dino3, level.Dino4, level.Dino5};
    auto awakeCount = [&] {
        return std::count_if(raptors.begin(), raptors.end(), [](const Ref<SceneObject>& o) { return awake(o); });
    };
    // Left alone, the first raptor walks to the river by itself and nobody follows it.
    for (int frame = 0; frame < 60 * 12 && !r.lost(); ++frame) {
        r.frames(1);
        ASSERT_LE(awakeCount(), 1) << "at " << r.w.time() << " s";
    }
    EXPECT_TRUE(awake(level.Dino1));

    // Each one shot wakes the next once it is gone, 2 seconds after its death.
    for (std::size_t k = 0; k < raptors.size(); ++k) {
        ASSERT_TRUE(awake(raptors[k])) << "raptor " << k + 1;
        r.kill(raptors[k]);
        const double death = r.w.time();
        ASSERT_TRUE(r.until([&] { return raptors[k].gone(); }, 3));
        // One more frame lets the level see that the raptor is gone and wake the next, which the
        // top of the following pass checks.
        r.frames(1);
        // Wider than the other tolerances because it takes in the removal of the body and the
        // extra frame.
        EXPECT_NEAR(r.w.time() - death, 2, 4 * kDt);
        ASSERT_LE(awakeCount(), 1);
    }
    EXPECT_TRUE(r.until([&] { return r.won(); }, 6));
    EXPECT_FALSE(r.lost());
}

// Collects only the charges switched on, so a disabled one left on the dinosaur does not count.
// The pointers are not owning, so the list is fetched again after frames have run.
std::vector<Attack_Default*> enabledCharges(SceneObject& dino) {
    std::vector<Attack_Default*> out;
    for (Attack_Default* c : dino.getAll<Attack_Default>())
        if (c->enabled()) out.push_back(c);
    return out;
}

// Every gun's first shot calls Attck_first; switching guns must not stack a second charge.
TEST(LevelTimeline, TenthLevelKeepsOneChargeOnItsTRexWhateverGunShootsFirst) {
    LevelRun r(10);
    ASSERT_TRUE(r.loaded) << r.error;
    r.frames(2);
    auto& level = r.level<Lev10_Script>();
    SceneObject& rex = *level.Dino1;
    ASSERT_EQ(enabledCharges(rex).size(), 1u);
    // Kept only to compare addresses: after the first shot it is never read through.
    const Attack_Default* nest = enabledCharges(rex)[0];

    ASSERT_TRUE(World::call(level, "Attck_first"));
    r.frames(1);
    const auto first = enabledCharges(rex);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NE(first[0], nest) << "the first shot attaches a fresh charge";
    EXPECT_FLOAT_EQ(first[0]->attackspeed, 0.2f);
    EXPECT_EQ(first[0]->Gob_player, r.main().Player_ref.get());

    // Two more shots fall into the same frame, standing for the second and third gun.
    for (int gun = 2; gun <= 3; ++gun)
        ASSERT_TRUE(World::call(level, "Attck_first"));
    r.frames(1);
    const auto later = enabledCharges(rex);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0], first[0]) << "later guns leave the first one's charge in place";

    // One charge step per frame: the remaining way shrinks by (1 - dt * 0.2), not its square.
    const Vec3 player = r.main().Player_ref->position();
    const float before = glm::distance(rex.position(), player);
    r.frames(1);
    const float after = glm::distance(rex.position(), r.main().Player_ref->position());
    // At dt = 1/60 one step leaves 1 - 0.00333 = 0.99667 of the distance, while two stacked
    // charges would leave about 0.99334. The tolerance of 0.0001 is far smaller than that gap, so
    // a second charge cannot slip through.
    EXPECT_NEAR(after / before, 1 - kDt * 0.2f, 1e-4f);
}

} // namespace
} // namespace dh::test
