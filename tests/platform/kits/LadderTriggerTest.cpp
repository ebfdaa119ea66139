#include <gtest/gtest.h>

#include "platform/World.h"
#include "platform/kits/weapons/LadderTrigger.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"

namespace dh {

// Stands in for the game's player controller: only the climb fields, by their names.
class FakeClimber : public Behaviour {
public:
    bool climbladder = false;
    Vec3 ladderposition{0.0f};
    Vec3 ladderforward{0.0f};
    Vec3 climbdirection{0.0f};
};

// Has climb-like fields, but its "climbladder" is not a bool: it is no climber.
class NotAClimber : public Behaviour {
public:
    // 7 is neither 0 nor 1, so setting or clearing the flag by name alone would show.
    std::int32_t climbladder = 7;
    Vec3 ladderposition{0.0f};
};

DH_REGISTER(NotAClimber) {
    t.field("climbladder", &NotAClimber::climbladder).field("ladderposition", &NotAClimber::ladderposition);
}

DH_REGISTER(FakeClimber) {
    t.field("climbladder", &FakeClimber::climbladder)
        .field("ladderposition", &FakeClimber::ladderposition)
        .field("ladderforward", &FakeClimber::ladderforward)
        .field("climbdirection", &FakeClimber::climbdirection);
}

namespace {

void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(LadderTrigger, EnteringAndLeavingSetAndClearTheClimbFields) {
    World w;
    SceneObject* ladder = w.createObject("Ladder");
    ladder->setPosition({4, 0, 2});
    ladder->setEulerAngles({0, 90, 0}); // a climber faces +X
    auto* trigger = ladder->add<LadderTrigger>();
    // The offset is in the ladder's own axes: yaw 90 turns local -Z into world -X, so the expected
    // anchor is 4 - 0.5 = 3.5 on X.
    trigger->anchorOffset = {0, 0, -0.5f};

    SceneObject* player = w.createObject("Player");
    // A component without climb fields comes first, so the search has to go past it.
    player->add<Behaviour>();
    auto* climber = player->add<FakeClimber>();
    SceneObject* feet = w.createObject("Feet", player); // the collider may sit on a child

    trigger->climberEntered(feet);
    EXPECT_TRUE(climber->climbladder);
    expectNear(climber->ladderforward, {1, 0, 0});
    expectNear(climber->climbdirection, {0, 1, 0});
    expectNear(climber->ladderposition, {3.5f, 0, 2});

    trigger->climberLeft(feet);
    EXPECT_FALSE(climber->climbladder);
    // Leaving clears the flag but keeps the facing.
    expectNear(climber->ladderforward, {1, 0, 0});
}

TEST(LadderTrigger, ACharacterWalkingThroughTheVolumeClimbsOnlyInside) {
    World w;
    SceneObject* ladder = w.createObject("Ladder");
    ladder->setPosition({0, 1.5f, 5});
    auto* volume = ladder->add<BoxCollider>();
    volume->isTrigger = true;
    // Centred at z = 5 with depth 1, the volume spans z 4.5 to 5.5, so the stops at 5 and 5.2 are
    // inside.
    volume->size = {2, 3, 1};
    ladder->add<LadderTrigger>();

    SceneObject* player = w.createObject("Player");
    player->setPosition({0, 0, 0});
    auto* body = player->add<CharacterController>();
    body->center = {0, 1, 0};
    auto* climber = player->add<FakeClimber>();

    std::vector<bool> climbing;
    for (float z : {0.0f, 3.0f, 5.0f, 5.2f, 8.0f}) {
        // Each jump needs a world step before the flag is read, because entering and leaving are
        // noticed there.
        player->setPosition({0, 0, z});
        w.step(1.0f / 60);
        climbing.push_back(climber->climbladder);
    }
    EXPECT_EQ(climbing, (std::vector<bool>{false, false, true, true, false}));
    expectNear(climber->ladderposition, {0, 1.5f, 5});
}

TEST(LadderTrigger, ObjectsWithoutClimbFieldsAreLeftAlone) {
    World w;
    auto* trigger = w.createObject("Ladder")->add<LadderTrigger>();
    SceneObject* rock = w.createObject("Rock");
    rock->add<Behaviour>();
    auto* other = rock->add<NotAClimber>();
    EXPECT_EQ(LadderTrigger::climbTarget(rock), nullptr);
    trigger->climberEntered(rock);
    EXPECT_EQ(other->climbladder, 7);
    expectNear(other->ladderposition, {0, 0, 0});
    trigger->climberLeft(rock);
    EXPECT_EQ(other->climbladder, 7);
    EXPECT_EQ(LadderTrigger::climbTarget(nullptr), nullptr);
}

} // namespace
} // namespace dh
