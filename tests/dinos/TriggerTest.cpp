#include <gtest/gtest.h>

#include <functional>

#include "DinoWorld.h"
#include "Setups.h"

namespace dh::test {
namespace {

enum class After { TurnsOff, Pauses, KeepsGoing };

// How each attack moves, when it fails the level, whether the failure repeats every frame, and
// what stops it.
struct Trigger {
    const char* type;
    Vec3 at;       // the dinosaur's start
    Vec3 targetAt; // its end point, or the player
    float firstStep;
    int failFrame;
    bool repeats;
    std::function<void(Rig&)> stop;
    After after;
};

void kill(Rig& s) {
    s.health->Health_ = 0;
}
void playDie(Rig& s) {
    DinoWorld::play(s.dino, "Die");
}

const Trigger triggers[] = {
    // Walks 0.2 a frame; eats from frame 2 (1.9 after the step) and empties the bar 200 frames later.
    {"AttackScript", {20, 0, 0}, {20, 0, 2.3f}, 0.2f, 201, false, kill, After::Pauses},
    // Charges 1/300 of the way a frame; the distance before the move (9.977 on frame 2) is tested.
    {"Attack_Default", {0, 0, 10.01f}, {0, 0, 0}, 10.01f / 300, 2, false, playDie, After::TurnsOff},
    // The distance after the move is tested: 3.9966 on frame 1.
    {"Attack_Player", {0, 0, 4.01f}, {0, 0, 0}, 4.01f / 300, 1, false, kill, After::TurnsOff},
    // 0.05 a frame to its goal; within 10 of it after the step, on every frame.
    {"Attacklev5script", {30, 0, 0}, {30, 0, 10.04f}, 0.05f, 1, true, kill, After::KeepsGoing},
    // 0.2 a frame at the player; the distance before the step is tested.
    {"ComeAndAttackScript", {0, 0, 5.1f}, {0, 0, 0}, 0.2f, 2, false, kill, After::KeepsGoing},
    {"MoveTowardPlayer_", {0, 0, 3.1f}, {0, 0, 0}, 0.2f, 2, true, playDie, After::TurnsOff},
};

TEST(DinoTriggers, EachAttackMovesFailsAndStopsAsItsRowSays) {
    for (const Trigger& row : triggers) {
        SCOPED_TRACE(row.type);
        DinoWorld w;
        Rig s = attach(w, row.type, row.at, row.targetAt);

        w.step();
        EXPECT_NEAR(glm::distance(s.dino->position(), row.at), row.firstStep, 1e-4f);
        int failedOn = w.failed() ? 1 : 0;
        for (int f = 2; f <= 400 && !failedOn; ++f) {
            w.step();
            if (w.failed()) failedOn = f;
        }
        EXPECT_EQ(failedOn, row.failFrame);

        w.clearFail();
        w.step();
        EXPECT_EQ(w.failed(), row.repeats) << "a failure " << (row.repeats ? "every frame" : "once");

        row.stop(s);
        w.step(2);
        if (row.after == After::TurnsOff) {
            EXPECT_FALSE(s.behaviour->enabled());
            continue;
        }
        EXPECT_TRUE(s.behaviour->enabled());
        s.target->setPosition(s.dino->position() + Vec3(0, 0, 40));
        const Vec3 before = s.dino->position();
        w.step();
        EXPECT_EQ(glm::distance(before, s.dino->position()) > 0, row.after == After::KeepsGoing);
    }
}

// Which walkers hold still while a kill shot's bullet flies, and which move at clock scale 0
// (the charges run on the game clock, every other step is per frame).
struct Hold {
    const char* type;
    bool holdsForBullet;
    bool movesWhilePaused;
};

const Hold holds[] = {
    {"MoveScriptDino", false, true}, {"MoveTheir", true, true},        {"MoveTowardPlayer_", true, true},
    {"Go_Stright", false, true},     {"AttackScript", true, true},     {"Attack_Default", true, false},
    {"Attack_Player", false, false}, {"Attacklev5script", true, true}, {"ComeAndAttackScript", true, true},
};

float stepped(DinoWorld& w, SceneObject* dino) {
    const Vec3 before = dino->position();
    w.step();
    return glm::distance(before, dino->position());
}

TEST(DinoTriggers, BulletInFlightHoldsExactlyTheWalkersThatTestForIt) {
    for (const Hold& row : holds) {
        SCOPED_TRACE(row.type);
        DinoWorld w;
        Rig s = attach(w, row.type, {40, 0, 40}, {40, 0, 80});
        w.step();
        w.launchBullet();
        EXPECT_EQ(stepped(w, s.dino) == 0, row.holdsForBullet);
        w.landBullet();
        w.step();
        EXPECT_GT(stepped(w, s.dino), 0) << "walks on once the bullet is gone";
    }
}

TEST(DinoTriggers, PausedClockStopsOnlyTheCharges) {
    for (const Hold& row : holds) {
        SCOPED_TRACE(row.type);
        DinoWorld w;
        Rig s = attach(w, row.type, {40, 0, 40}, {40, 0, 80});
        w.step();
        w.world.setClockScale(0);
        EXPECT_EQ(stepped(w, s.dino) > 0, row.movesWhilePaused);
    }
}

TEST(DinoTriggers, AttackDefaultFailsWhileABulletFliesWithoutMoving) {
    DinoWorld w;
    Rig s = attach(w, "Attack_Default", {0, 0, 9}, {0, 0, 0});
    w.launchBullet();
    w.step();
    EXPECT_TRUE(w.failed());
    EXPECT_EQ(s.dino->position(), Vec3(0, 0, 9));
}

TEST(DinoTriggers, AttackScriptStartsEatingOnTheDistanceAfterItsStep) {
    for (float start : {2.15f, 2.25f}) {
        SCOPED_TRACE(start);
        DinoWorld w;
        Rig s = attach(w, "AttackScript", {20, 0, 0}, {20, 0, start});
        w.step();
        const bool eats = start - 0.2f < 2;
        EXPECT_EQ(DinoWorld::state(s.dino), eats ? "Eat" : "Walk");
        EXPECT_FLOAT_EQ(DinoWorld::fill(w.world.findByName("Eaten")), eats ? 0.995f : 1.0f);
    }
}

} // namespace
} // namespace dh::test
