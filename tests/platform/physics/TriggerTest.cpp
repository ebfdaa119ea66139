/*
 * Checks which listeners hear of trigger enter, stay and exit, and in what order. The fixture's
 * zone is a trigger box whose listener writes to a shared log; tests may point further listeners
 * at the same log, so its order is the order of delivery across objects. After running frames, a
 * test takes the log, which also empties it, and compares the lines, read as listener, event,
 * other side.
 */
#include "platform/physics/PhysicsFixture.h"

namespace dh::test {
namespace {

class TriggerTest : public PhysicsTest {
protected:
    void SetUp() override {
        // Spans z 4 to 6 and x -2 to 2, so a walk along Z at x 0 enters near 4 and leaves past 6.
        zone = box("Zone", {0, 1, 5}, {4, 2, 2});
        zone->get<BoxCollider>()->isTrigger = true;
        zone->add<TriggerLog>()->log = &log;
    }
    std::vector<std::string> take() { return std::exchange(log, {}); }

    SceneObject* zone = nullptr;
    std::vector<std::string> log;
};

TEST_F(TriggerTest, ACharacterEntersStaysAndLeaves) {
    ground();
    CharacterController* cc = player({0, 0, 0});
    cc->object()->add<TriggerLog>()->log = &log;
    auto walkTo = [&](float z) {
        world.beginFrame(dt);
        // move takes a displacement, so the target is turned into one from wherever the last frame
        // left the character.
        cc->move(Vec3(0, 0, z) - cc->object()->position());
        world.runFrame();
    };
    walkTo(2);
    EXPECT_TRUE(take().empty());
    walkTo(4.5f);
    EXPECT_EQ(take(), (std::vector<std::string>{"Zone:enter:Player", "Player:enter:Zone"}));
    walkTo(5);
    EXPECT_EQ(take(), (std::vector<std::string>{"Zone:stay:Player", "Player:stay:Zone"}));
    walkTo(9);
    EXPECT_EQ(take(), (std::vector<std::string>{"Zone:exit:Player", "Player:exit:Zone"}));
    walkTo(10);
    EXPECT_TRUE(take().empty());
}

TEST_F(TriggerTest, BodiesCountThroughTheirChildColliders) {
    SceneObject* dino = world.createObject("Dino");
    dino->setPosition({0, 1, -5});
    RigidBody* rb = dino->add<RigidBody>();
    rb->isKinematic = true;
    box("Leg", Vec3(0.0f), Vec3(1.0f), 0, dino)->setLocalPosition(Vec3(0.0f));
    dino->add<TriggerLog>()->log = &log;
    frames(1);
    EXPECT_TRUE(take().empty());
    dino->setPosition({0, 1, 5});
    frames(1);
    // The trigger hears of the collider; the body's object hears of the trigger.
    EXPECT_EQ(take(), (std::vector<std::string>{"Zone:enter:Leg", "Dino:enter:Zone"}));
}

TEST_F(TriggerTest, StaticCollidersAndTriggersAloneReportNothing) {
    box("Rock", {0, 1, 5}, Vec3(1.0f));
    box("OtherZone", {0, 1, 5}, Vec3(1.0f))->get<BoxCollider>()->isTrigger = true;
    ground();
    frames(3);
    EXPECT_TRUE(take().empty());
}

TEST_F(TriggerTest, LeavingByDeactivationIsAnExitAndDisabledListenersHearNothing) {
    CharacterController* cc = player({0, 0, 5});
    frames(2);
    // The player has no listener here, so just the zone's side is logged: enter in the first
    // frame, stay in the second.
    EXPECT_EQ(take(), (std::vector<std::string>{"Zone:enter:Player", "Zone:stay:Player"}));
    cc->object()->setActive(false);
    frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"Zone:exit:Player"}));
    zone->get<TriggerLog>()->setEnabled(false);
    cc->object()->setActive(true);
    frames(2);
    EXPECT_TRUE(take().empty());
}

TEST_F(TriggerTest, AListenerMayDeactivateTheOtherSide) {
    CharacterController* cc = player({0, 0, 5});
    struct Deactivator : TriggerLog {
        // Replaces the logging of enter, so no enter line appears. Deactivating the player from
        // inside the callback must still bring one exit, through the inherited handler, and no
        // stay.
        void onTriggerEnter(Collider& other) override { other.object()->setActive(false); }
    };
    zone->get<TriggerLog>()->setEnabled(false);
    auto* d = zone->add<Deactivator>();
    d->log = &log;
    frames(3);
    EXPECT_FALSE(cc->object()->activeSelf());
    EXPECT_EQ(take(), (std::vector<std::string>{"Zone:exit:Player"}));
}

} // namespace
} // namespace dh::test
