/*
 * Checks how dinosaurs move, from the bare step functions to whole behaviours run in the world.
 * stepToward() and chargeStep() are called directly with small numbers that can be worked out by
 * hand, while the drift and the relay legs are driven by world frames. The relay tests share a
 * fixture with two walkers and vary speed, timer and start point to decide whether the end or the
 * timer comes first.
 */
#include <gtest/gtest.h>

#include "DinoWorld.h"
#include "Setups.h"
#include "dinos/DinoMotion.h"
#include "dinos/Go_Stright.h"
#include "dinos/MoveScriptDino.h"
#include "dinos/MoveTheir.h"

namespace dh::test {
namespace {

TEST(DinoMovement, DriftTakesTheDefaultSpeedOffOneWorldAxis) {
    for (bool alongZ : {false, true}) {
        DinoWorld w;
        SceneObject* d = w.dino("Dino", {5, 1, 5});
        d->add<MoveScriptDino>()->z = alongZ;
        w.step();
        // One frame takes 0.01 off the chosen axis, from 5 to 4.99, and leaves the other two
        // alone.
        EXPECT_FLOAT_EQ(d->position().x, alongZ ? 5.0f : 4.99f);
        EXPECT_FLOAT_EQ(d->position().y, 1.0f);
        EXPECT_FLOAT_EQ(d->position().z, alongZ ? 4.99f : 5.0f);
        EXPECT_EQ(DinoWorld::state(d), "Walk");
    }
}

TEST(DinoMovement, AStepNeverOvershootsAndLandsExactlyOnANearTarget) {
    // Only 0.03 remains, less than the step of 0.05, so the result is the target itself. The next
    // case has no distance at all, where dividing by the length would give NaN.
    EXPECT_EQ(stepToward({0, 0, 0}, {0, 0, 0.03f}, 0.05f), Vec3(0, 0, 0.03f));
    EXPECT_EQ(stepToward({1, 2, 3}, {1, 2, 3}, 0.05f), Vec3(1, 2, 3));
    // The distance is 5, so a step of 0.5 covers a tenth of it: 0.3 along x and 0.4 along y.
    const Vec3 p = stepToward({0, 0, 0}, {3, 4, 0}, 0.5f);
    EXPECT_NEAR(p.x, 0.3f, 1e-6f);
    EXPECT_NEAR(p.y, 0.4f, 1e-6f);

    DinoWorld w;
    Rig s = attach(w, "MoveTheir", {10, 0, 10}, {10, 0, 10.03f});
    // Three frames instead of one show that the walker stays on the target after reaching it and
    // does not swing around it.
    w.step(3);
    EXPECT_EQ(s.dino->position(), s.target->position());
}

TEST(DinoMovement, ChargeEasesByFrameTimeAndTurnsTowardItsTarget) {
    DinoWorld w;
    SceneObject* d = w.marker("Charger", {0, 0, 0});
    // The fraction is rate times frame time, 0.5 x 0.1 = 0.05, so 0.5 of the 10 units. The turn
    // uses 0.1 x 0.8 = 0.08 of the way.
    chargeStep(*d, {10, 0, 0}, 0.5f, 0.1f);
    EXPECT_NEAR(d->position().x, 0.5f, 1e-5f) << "5% of the way";
    EXPECT_GT(glm::dot(d->forward(), Vec3(1, 0, 0)), 0.0f) << "turned partly toward +X";
    EXPECT_LT(glm::dot(d->forward(), Vec3(1, 0, 0)), 0.99f) << "but only by frame time x 0.8";

    chargeStep(*d, {10, 0, 0}, 100, 0.1f);
    EXPECT_EQ(d->position(), Vec3(10, 0, 0)) << "the fraction is clamped to 1";
    const Vec3 still = d->position();
    const Quat facing = d->rotation();
    chargeStep(*d, {-10, 0, 5}, 0.2f, 0);
    EXPECT_EQ(d->position(), still) << "paused clock";
    EXPECT_EQ(d->rotation(), facing);
    // -3 x 0.1 would be a fraction of -0.3 and push the charger away from its target.
    chargeStep(*d, {-10, 0, 5}, -3, 0.1f);
    EXPECT_EQ(d->position(), still) << "a negative rate clamps to 0";
}

// A relay leg is placed at Start_pos on each activation and hands over only while it still walks.
class Relay : public ::testing::Test {
protected:
    Relay() {
        walker = w.marker("Walker", {0, 0, 0});
        next = w.marker("Next", {0, 0, 0});
        next->setActive(false);
        // Switched off before the leg is added and filled in, so that a test's own setActive(true)
        // is the first activation and finds Start_pos, speed and timer already set.
        walker->setActive(false);
        leg = walker->add<Go_Stright>();
        leg->End_pos = w.marker("End", {0, 0, 20});
        leg->Next_gob = next;
        leg->Start_pos = {0, 0, 0};
        leg->Speed_ = 0.5f;
    }
    DinoWorld w;
    SceneObject* walker;
    SceneObject* next;
    Go_Stright* leg;
};

TEST_F(Relay, TimerWakesTheNextWalkerWhileThisOneStillWalks) {
    leg->Speed_ = 0.1f;
    leg->TimeToUnable = 1;
    walker->setActive(true);
    // 59 frames are 0.98 s and the next two pass the one-second timer. The walker has then covered
    // about 6 of its 20 units, far from its end.
    w.step(59);
    EXPECT_FALSE(next->activeSelf());
    w.step(2);
    EXPECT_TRUE(next->activeSelf());
    EXPECT_TRUE(walker->activeSelf());
    EXPECT_NEAR(leg->dis, 20 - 61 * 0.1f + 0.1f, 1e-3f) << "measured before the frame's step";
}

TEST_F(Relay, ReachingTheEndBeforeTheTimerNeverWakesTheNext) {
    leg->TimeToUnable = 2;
    walker->setActive(true);
    w.step(36); // 17.5 units walked: within 3 of the end
    EXPECT_FALSE(walker->activeSelf());
    // The timer's 2 s would have run out during these frames, so a timer that outlived its walker
    // would show here.
    w.step(200);
    EXPECT_FALSE(next->activeSelf());
}

TEST_F(Relay, ReactivationRestartsFromStartPosWithAFreshTimer) {
    leg->Speed_ = 0.1f;
    leg->TimeToUnable = 2;
    walker->setActive(true);
    w.step(20);
    walker->setActive(false);
    walker->setActive(true);
    // Checked without a step in between: the placement happens inside setActive itself.
    EXPECT_EQ(walker->position(), Vec3(0, 0, 0));
    w.step(100); // 2.3 s after the first activation, 1.67 s after the second
    EXPECT_FALSE(next->activeSelf());
    // Now 125 frames, 2.08 s, since the second activation. The leg has walked 12.5 units and is
    // still 7.5 from its end, so the timer is what wakes the next walker.
    w.step(25);
    EXPECT_TRUE(next->activeSelf());
}

TEST_F(Relay, ALegPlacedNearItsEndVanishesOnItsFirstFrame) {
    // Only 2 units from the end, within the distance of 3 that counts as arrived. The leg switches
    // off before taking a step, which is why the position is still exactly Start_pos.
    leg->Start_pos = {0, 0, 18};
    leg->TimeToUnable = 0.5f;
    walker->setActive(true);
    w.step();
    EXPECT_FALSE(walker->activeSelf());
    EXPECT_EQ(walker->position(), Vec3(0, 0, 18));
    w.step(60);
    EXPECT_FALSE(next->activeSelf());
}

} // namespace
} // namespace dh::test
