/*
 * Steps a world frame by frame and checks where rigid bodies end up under gravity, frozen axes,
 * ground contact, positions set from outside and a stopped clock. The helper builds a body whose
 * collider sits on a child part; the tests then set flags, velocity or position, run frames and
 * read the object back. Sixty frames make one second, so the expected numbers come from plain free
 * fall.
 */
#include "platform/physics/PhysicsFixture.h"

namespace dh::test {
namespace {

class RigidBodyTest : public PhysicsTest {
protected:
    // A body with a box collider on a child part, as the creature pack builds them.
    RigidBody* body(const std::string& name, Vec3 position, bool gravity) {
        SceneObject* o = world.createObject(name);
        o->setPosition(position);
        box(name + "Part", Vec3(0.0f), Vec3(1.0f), 0, o)->setLocalPosition(Vec3(0.0f));
        RigidBody* rb = o->add<RigidBody>();
        rb->useGravity = gravity;
        return rb;
    }
};

TEST_F(RigidBodyTest, GravityMovesOnlyTheBodiesThatUseIt) {
    RigidBody* floating = body("Floating", {0, 10, 0}, false);
    RigidBody* falling = body("Falling", {5, 10, 0}, true);
    frames(60);
    EXPECT_EQ(floating->object()->position(), Vec3(0, 10, 0));
    // One second of free fall is 4.905 units. Adding up speed frame by frame can overshoot that,
    // by about 0.08 if speed is updated before position, hence the 0.1.
    EXPECT_NEAR(falling->object()->position().y, 10 - 0.5f * 9.81f, 0.1f);
    EXPECT_NEAR(falling->velocity.y, -9.81f, 0.05f);
    EXPECT_EQ(falling->object()->position().x, 5);

    // Switched on at run time, as a dying dinosaur's gravity is.
    floating->useGravity = true;
    frames(30);
    EXPECT_LT(floating->object()->position().y, 10 - 0.5f);
}

TEST_F(RigidBodyTest, FrozenAxesNeverChange) {
    struct Case {
        const char* what;
        bool px, py, pz, rotation;
        bool turns; // it lands tilted, unless it cannot fall or turn
    };
    const Case cases[] = {
        {"nothing", false, false, false, false, true},
        {"position X", true, false, false, false, true},
        {"position Y", false, true, false, false, false},
        {"position Z only", false, false, true, false, true},
        {"rotation", false, false, false, true, false},
        {"everything", true, true, true, true, false},
    };
    ground();
    // Bodies of earlier cases stay in the world, so each case starts 10 further along X, the first
    // at 10, to keep them apart.
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each body falls tilted onto the ground with some speed, so every axis would move.
        x += 10;
        const Vec3 start(x, 3, 0);
        RigidBody* rb = body(c.what, start, true);
        rb->object()->setEulerAngles({0, 0, 30});
        rb->velocity = {1, 0, 2};
        rb->freezePositionX = c.px;
        rb->freezePositionY = c.py;
        rb->freezePositionZ = c.pz;
        rb->freezeRotationX = rb->freezeRotationY = rb->freezeRotationZ = c.rotation;
        const Quat turned = rb->object()->rotation();
        // Tilted by 30 degrees, the unit box reaches 0.68 below its centre, so it touches down
        // after about 41 frames and has the rest to tip over. With Y frozen it never lands, and
        // turns is false although rotation is free.
        frames(90);
        const Vec3 p = rb->object()->position();
        // Comparing two booleans checks both ways: a frozen axis must match its start exactly, and
        // a free one must have changed.
        EXPECT_EQ(p.x == start.x, c.px);
        EXPECT_EQ(p.y == start.y, c.py);
        EXPECT_EQ(p.z == start.z, c.pz);
        EXPECT_EQ(rb->object()->rotation() != turned, c.turns);
    }
}

TEST_F(RigidBodyTest, FreezingAMovingBodyStopsItAtOnce) {
    RigidBody* rb = body("Dino", {0, 10, 0}, true);
    frames(30);
    rb->freezeAll();
    frames(1);
    const Vec3 stopped = rb->object()->position();
    frames(30);
    EXPECT_EQ(rb->object()->position(), stopped);
    // Then, as a dying dinosaur with gravity: falls, but never along Z.
    rb->freezePositionX = rb->freezePositionY = false;
    // Z is still frozen by freezeAll; otherwise this speed would carry the body about 2.5 in 30
    // frames.
    rb->velocity = {0, 0, 5};
    frames(30);
    EXPECT_LT(rb->object()->position().y, stopped.y);
    EXPECT_EQ(rb->object()->position().z, stopped.z);
}

TEST_F(RigidBodyTest, BodiesRestOnTheGround) {
    ground();
    RigidBody* rb = body("Crate", {0, 3, 0}, true);
    frames(180);
    EXPECT_NEAR(rb->object()->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(rb->velocity.y, 0, 0.05f);
}

TEST_F(RigidBodyTest, PositionsSetByBehavioursStayAuthoritative) {
    RigidBody* rb = body("Dino", {0, 10, 0}, true);
    frames(30);
    const float speed = rb->velocity.y;
    rb->object()->setPosition({7, 50, 3});
    frames(1);
    const Vec3 p = rb->object()->position();
    EXPECT_EQ(p.x, 7);
    EXPECT_EQ(p.z, 3);
    EXPECT_LT(p.y, 50);
    // Speed is about -4.9 here, so the drop must stay under two frames' worth, roughly 0.16: the
    // fall goes on from the new place at the old speed.
    EXPECT_GT(p.y, 50 + speed * dt * 2);
    // Kinematic bodies go only where their object is put.
    rb->isKinematic = true;
    frames(30);
    EXPECT_EQ(rb->object()->position().y, p.y);
    rb->object()->setPosition({1, 2, 3});
    frames(5);
    EXPECT_EQ(rb->object()->position(), Vec3(1, 2, 3));
}

TEST_F(RigidBodyTest, NothingMovesWhileTheClockIsStopped) {
    RigidBody* rb = body("Dino", {0, 10, 0}, true);
    rb->velocity = {3, 0, 0};
    world.setClockScale(0);
    frames(30);
    EXPECT_EQ(rb->object()->position(), Vec3(0, 10, 0));
    world.setClockScale(1);
    frames(1);
    EXPECT_GT(rb->object()->position().x, 0);
}

TEST_F(RigidBodyTest, KinematicBodiesPushDynamicOnes) {
    ground();
    RigidBody* crate = body("Crate", {0, 0.5f, 0}, true);
    RigidBody* pusher = body("Pusher", {-2, 0.5f, 0}, false);
    pusher->isKinematic = true;
    frames(10);
    // Sixty steps of 3 * dt take the pusher from -2 to 1. Two unit boxes touch at a distance of 1,
    // so the crate should end near 2, and 1.5 leaves slack.
    for (int i = 0; i < 60; ++i) {
        pusher->object()->setPosition(pusher->object()->position() + Vec3(3 * dt, 0, 0));
        frames(1);
    }
    EXPECT_GT(crate->object()->position().x, 1.5f);
}

} // namespace
} // namespace dh::test
