#include <cmath>

#include "platform/physics/PhysicsFixture.h"

namespace dh::test {
namespace {

// Drives a character the way the player controller does: gravity accumulates in the air, the
// wanted horizontal speed is set each frame, and a jump sets the upward speed.
class CharacterControllerTest : public PhysicsTest {
protected:
    static constexpr float gravity = 20;

    void SetUp() override { cc = player({0, 0.2f, 0}); }
    SceneObject& body() { return *cc->object(); }
    Vec3 feet() { return body().position(); }

    // Runs `n` frames walking at `speed` (x and z); returns the highest feet height reached.
    float run(int n, Vec3 speed, float jumpSpeed = 0) {
        float highest = feet().y;
        for (int i = 0; i < n; ++i) {
            world.beginFrame(dt);
            if (cc->isGrounded()) {
                vy = jumpSpeed > 0 && i == 0 ? jumpSpeed : std::min(vy, 0.0f);
            } else {
                vy -= gravity * dt;
            }
            lastFlags = cc->move(Vec3(speed.x, vy, speed.z) * dt);
            world.runFrame();
            highest = std::max(highest, feet().y);
        }
        return highest;
    }
    void settle() { run(30, Vec3(0.0f)); }

    CharacterController* cc = nullptr;
    float vy = 0;
    int lastFlags = 0;
};

TEST_F(CharacterControllerTest, StandsAndWalksOnFlatGround) {
    ground();
    settle();
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(feet().y, 0, 0.05f);
    EXPECT_GE(feet().y, 0);

    run(60, {0, 0, 4});
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(feet().z, 4, 0.05f);
    EXPECT_NEAR(feet().y, 0, 0.05f);
    EXPECT_NEAR(cc->velocity().z, 4, 1e-3f);
    EXPECT_NEAR(cc->velocity().y, 0, 1e-3f);
    EXPECT_TRUE(lastFlags & CharacterController::Below);
}

TEST_F(CharacterControllerTest, FollowsRollingGround) {
    Terrain hills;
    hills.amplitude = 2;
    hills.wavelength = 50;
    hills.seed = 3;
    GroundCollider* g = ground(hills);
    body().setPosition({0, g->heightAt(0, 0) + 0.1f, 0});
    settle();
    for (int i = 0; i < 6; ++i) {
        run(30, {3, 0, 2});
        SCOPED_TRACE(i);
        EXPECT_TRUE(cc->isGrounded());
        EXPECT_NEAR(feet().y, g->heightAt(feet().x, feet().z), 0.15f);
    }
    EXPECT_NEAR(feet().x, 9, 0.2f);
}

TEST_F(CharacterControllerTest, WallsStopAndSlideWithoutTunnelling) {
    ground();
    box("Wall", {0, 1.5f, 3}, {20, 3, 0.2f});
    settle();
    run(120, {0, 0, 8});
    const float front = 3 - 0.1f - 0.5f; // wall face minus radius
    EXPECT_LE(feet().z, front + 1e-3f);
    EXPECT_GT(feet().z, front - 0.05f);
    EXPECT_TRUE(lastFlags & CharacterController::Sides);
    EXPECT_NEAR(cc->velocity().z, 0, 0.05f);

    // Walking at the wall at 45 degrees slides along it at the speed's sideways part.
    const float x0 = feet().x;
    run(60, {3, 0, 3});
    EXPECT_NEAR(feet().x - x0, 3, 0.05f);
    EXPECT_LE(feet().z, front + 1e-3f);

    // One huge step does not pass a thin wall either.
    box("Thin", {0, 1.5f, -3}, {20, 3, 0.02f});
    world.beginFrame(dt);
    cc->move({0, 0, -50});
    world.runFrame();
    EXPECT_GT(feet().z, -3 + 0.5f);
}

TEST_F(CharacterControllerTest, DinosaurBodiesBlockLikeWalls) {
    ground();
    SceneObject* dino = world.createObject("Dino");
    dino->setPosition({0, 0, 4});
    auto* rb = dino->add<RigidBody>();
    rb->useGravity = false;
    rb->freezeAll();
    box("Belly", Vec3(0.0f), {3, 2, 2}, 0, dino)->setLocalPosition({0, 1, 0});
    settle();
    run(90, {0, 0, 4});
    EXPECT_LE(feet().z, 4 - 1 - 0.5f + 1e-3f);
    EXPECT_GT(feet().z, 4 - 1 - 0.5f - 0.05f);
    EXPECT_EQ(dino->position(), Vec3(0, 0, 4));
}

TEST_F(CharacterControllerTest, JumpsUnderGravityAndLandsGrounded) {
    ground();
    settle();
    ASSERT_TRUE(cc->isGrounded());
    world.beginFrame(dt);
    cc->move(Vec3(0, 5, 0) * dt);
    world.runFrame();
    EXPECT_FALSE(cc->isGrounded());
    vy = 5;
    const float top = run(90, Vec3(0.0f));
    EXPECT_NEAR(top, 25.0f / (2 * gravity), 0.1f);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(feet().y, 0, 0.05f);
}

TEST_F(CharacterControllerTest, CeilingsStopTheHead) {
    ground();
    box("Ceiling", {0, 3, 0}, {10, 1, 10}); // underside at 2.5, half a unit above the head
    settle();
    bool bumped = false;
    float top = feet().y;
    for (int i = 0; i < 60; ++i) {
        top = std::max(top, run(1, Vec3(0.0f), i == 0 ? 8 : 0)); // 8 would rise 1.6 units
        bumped = bumped || (lastFlags & CharacterController::Above);
    }
    EXPECT_TRUE(bumped);
    EXPECT_LE(top + 2, 2.5f + 1e-3f);
    EXPECT_GT(top + 2, 2.5f - 0.05f);
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(CharacterControllerTest, ClimbsStepsAndGentleSlopesButNotWallsOrSteepSlopes) {
    struct Case {
        const char* what;
        float stepHeight;   // a box step ahead, when above 0
        float slopeDegrees; // else a ramp of this slope
        bool climbs;
    };
    const Case cases[] = {
        {"low step", 0.25f, 0, true},
        {"high step", 0.6f, 0, false},
        {"gentle ramp", 0, 20, true},
        {"steep ramp", 0, 60, false},
    };
    ground();
    float lane = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case in its own lane, far from the others.
        lane += 20;
        cc = player({lane, 0.1f, 0});
        vy = 0;
        // Both start at z = 3 and go on for 20 units.
        if (c.stepHeight > 0) {
            box("Step", {lane, c.stepHeight / 2, 13}, {10, c.stepHeight, 20});
        } else {
            const float s = glm::radians(c.slopeDegrees);
            const float half = 0.1f, length = 20;
            SceneObject* ramp = box("Ramp",
                                    {lane, length / 2 * std::sin(s) - half * std::cos(s),
                                     3 + half * std::sin(s) + length / 2 * std::cos(s)},
                                    {10, 2 * half, length});
            ramp->setEulerAngles({-c.slopeDegrees, 0, 0});
        }
        settle();
        run(150, {0, 0, 4});
        if (c.climbs) {
            EXPECT_GT(feet().z, 6);
            EXPECT_GT(feet().y, 0.2f);
            EXPECT_TRUE(cc->isGrounded());
        } else {
            EXPECT_LT(feet().z, 3.0f);
            EXPECT_LT(feet().y, 0.3f);
        }
    }
}

TEST_F(CharacterControllerTest, CrouchingLetsItPassUnderLowObstacles) {
    ground();
    box("Beam", {0, 1.75f, 3}, {10, 0.5f, 1}); // underside at 1.5
    settle();
    run(90, {0, 0, 4});
    EXPECT_LT(feet().z, 2.5f - 0.5f + 0.01f);
    // The player controller crouches by shrinking the capsule and moving its centre down.
    cc->height = 1;
    cc->center = {0, 0.5f, 0};
    run(90, {0, 0, 4});
    EXPECT_GT(feet().z, 5);
    EXPECT_NEAR(feet().y, 0, 0.05f);
}

TEST_F(CharacterControllerTest, IsPushedOutOfThingsThatMovedIntoIt) {
    ground();
    settle();
    box("Crate", {0.9f, 1, 0}, {1, 2, 1}); // overlaps the capsule by 0.1
    run(1, Vec3(0.0f));
    EXPECT_LT(feet().x, 0.9f - 0.5f - 0.5f + 0.01f);
    EXPECT_NEAR(feet().y, 0, 0.05f);
}

TEST_F(CharacterControllerTest, OneLongMoveMeetsWhatItsSlideReachesAndRaysSeeWhereItEnded) {
    ground();
    box("Wall", {0, 1.5f, 3}, {20, 3, 0.2f});
    box("Post", {3.5f, 1.5f, 2.5f}, {0.4f, 3, 0.6f});
    settle();
    world.beginFrame(dt);
    // Into the wall at 45 degrees, then along it into the post, all in one move.
    cc->move({4, 0, 4});
    EXPECT_NEAR(feet().z, 3 - 0.1f - 0.5f, 0.03f);
    EXPECT_NEAR(feet().x, 3.5f - 0.2f - 0.5f, 0.03f);
    // In the same frame rays meet the capsule where it now stands, not where it started.
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast({feet().x, 1, -5}, {0, 0, 1}, 20, hit));
    EXPECT_EQ(hit.collider, cc);
    ASSERT_TRUE(physics().raycast({0, 1, -5}, {0, 0, 1}, 20, hit));
    EXPECT_NE(hit.collider, cc);
    world.runFrame();
}

TEST_F(CharacterControllerTest, AnInactiveControllerDoesNotMove) {
    ground();
    settle();
    const Vec3 before = feet();
    cc->setEnabled(false);
    EXPECT_EQ(cc->move({5, 0, 5}), CharacterController::None);
    EXPECT_EQ(feet(), before);
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_EQ(cc->velocity(), Vec3(0.0f));
}

} // namespace
} // namespace dh::test
