#include <cmath>
#include <functional>
#include <string>
#include <limits>

#include "platform/physics/PhysicsFixture.h"
#include "platform/physics/Ray.h"

namespace dh::test {
namespace {

using RaycastTest = PhysicsTest;

const Vec3 forward(0, 0, 1);

TEST_F(RaycastTest, NearestHitWinsAndRaycastAllSortsByDistance) {
    // Made far to near, so that creation order cannot pass for distance order.
    box("Far", {0, 0, 15}, Vec3(1.0f))->tag = "C";
    box("Middle", {0, 0, 10}, Vec3(1.0f))->tag = "B";
    box("Near", {0, 0, 5}, Vec3(1.0f))->tag = "A";

    RaycastHit hit;
    ASSERT_TRUE(physics().raycast(Vec3(0.0f), forward, 100, hit));
    EXPECT_EQ(hit.object()->name, "Near");
    EXPECT_EQ(hit.tag(), "A");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);

    const auto all = physics().raycastAll(Vec3(0.0f), forward, 100);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].object()->name, "Near");
    EXPECT_EQ(all[1].object()->name, "Middle");
    EXPECT_EQ(all[2].object()->name, "Far");
    EXPECT_NEAR(all[2].distance, 14.5f, 1e-4f);

    // The range ends the ray before the second box.
    EXPECT_EQ(physics().raycastAll(Vec3(0.0f), forward, 9).size(), 1u);
}

TEST_F(RaycastTest, LayerMasksPickLayers) {
    box("L0", {0, 0, 5}, Vec3(1.0f), 0);
    box("L3", {0, 0, 10}, Vec3(1.0f), 3);
    box("L31", {0, 0, 15}, Vec3(1.0f), 31);
    // The layer matrix is for bodies; rays choose their layers one way only.
    physics().setLayerCollision(3, 0, false);
    physics().setLayerCollision(31, 31, false);

    struct Case {
        std::uint32_t mask;
        const char* expected; // null: no hit
    };
    const Case cases[] = {
        {PhysicsWorld::allLayers, "L0"},
        {1u << 3, "L3"},
        {1u << 31, "L31"},
        {(1u << 3) | (1u << 31), "L3"},
        {~1u, "L3"},
        {1u << 5, nullptr},
        {0, nullptr},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = physics().raycast(Vec3(0.0f), forward, 100, hit, c.mask);
        SCOPED_TRACE(c.mask);
        if (!c.expected) {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(hit.object()->name, c.expected);
    }
}

TEST_F(RaycastTest, HitsCountForTheNearestRigidBodyUpTheChain) {
    SceneObject* dino = world.createObject("Dino");
    dino->tag = "Dino";
    dino->setPosition({0, 0, 20});
    RigidBody* rb = dino->add<RigidBody>();
    rb->useGravity = false;
    SceneObject* neck = world.createObject("Neck", dino);
    neck->setLocalPosition({0, 2, 0});
    SceneObject* head = sphere("Head", Vec3(0.0f), 0.5f, neck);
    head->setLocalPosition({0, 1, 0});
    head->tag = "Head";
    SceneObject* belly = box("Belly", Vec3(0.0f), Vec3(2.0f), 0, dino);
    belly->setLocalPosition(Vec3(0.0f));
    // A rider with its own body: its hits are its own.
    SceneObject* rider = box("Rider", Vec3(0.0f), Vec3(0.5f), 0, dino);
    rider->setLocalPosition({0, 5, 0});
    RigidBody* riderBody = rider->add<RigidBody>();
    riderBody->useGravity = false;
    box("Rock", {5, 0, 20}, Vec3(1.0f));

    struct Case {
        Vec3 origin;
        const char* collider;
        const char* body;
        const RigidBody* rigidBody;
    };
    const Case cases[] = {
        {{0, 3, 0}, "Head", "Dino", rb},
        {{0, 0, 0}, "Belly", "Dino", rb},
        {{0, 5, 0}, "Rider", "Rider", riderBody},
        {{5, 0, 0}, "Rock", "Rock", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.collider);
        RaycastHit hit;
        ASSERT_TRUE(physics().raycast(c.origin, forward, 100, hit));
        EXPECT_EQ(hit.object()->name, c.collider);
        EXPECT_EQ(hit.body->name, c.body);
        EXPECT_EQ(hit.rigidBody.get(), c.rigidBody);
    }

    // The body's colliders follow it when a behaviour moves it.
    dino->setPosition({0, 0, 40});
    frames(1);
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast({0, 3, 0}, forward, 100, hit));
    EXPECT_EQ(hit.tag(), "Head");
    EXPECT_NEAR(hit.distance, 39.5f, 1e-3f);

    // A part moved on its own (an animated neck) takes its collider along.
    neck->setLocalPosition({3, 2, 0});
    frames(1);
    EXPECT_FALSE(physics().raycast({0, 3, 0}, forward, 100, hit));
    ASSERT_TRUE(physics().raycast({3, 3, 0}, forward, 100, hit));
    EXPECT_EQ(hit.tag(), "Head");
}

// Only colliders whose pose changed are placed again: a move anywhere up the chain must reach
// Bullet, for a standalone collider and for a part of a rigid body's shape alike.
TEST_F(RaycastTest, ACollidersBulletPoseFollowsWhateverMovesAboveIt) {
    struct Case {
        const char* name;
        std::function<void(SceneObject& top, SceneObject& mid, SceneObject& other)> move;
    };
    const Case cases[] = {
        {"GrandParentMoves", [](SceneObject&, SceneObject& mid, SceneObject&) { mid.setPosition({6, 0, 30}); }},
        {"GreatGrandParentTurns",
         [](SceneObject& top, SceneObject&, SceneObject&) {
             top.setLocalRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
         }},
        {"GreatGrandParentGrows", [](SceneObject& top, SceneObject&, SceneObject&) { top.setLocalScale(Vec3(2.0f)); }},
        {"MovedAgainAfterAQueryInTheSameFrame",
         [this](SceneObject&, SceneObject& mid, SceneObject&) {
             mid.setPosition({6, 0, 30});
             physics().syncTransforms(); // as code that moves things mid-frame does
             RaycastHit hit;
             EXPECT_TRUE(physics().raycast({7, 2, 20}, forward, 100, hit));
             mid.setPosition({-6, 0, 30});
         }},
        {"ParentTakenUnderAnotherObject", // and so away from the body, when there is one
         [](SceneObject& top, SceneObject&, SceneObject& other) {
             top.findChild("Mid/Arm")->setParent(&other, false);
         }},
        {"MovedWhileInactive",
         [this](SceneObject&, SceneObject& mid, SceneObject&) {
             mid.setActive(false);
             frames(1);
             mid.setPosition({0, 4, 50});
             frames(1);
             mid.setActive(true);
         }},
    };
    for (const bool body : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (body ? " (part of a body)" : ""));
            SceneObject* top = world.createObject("Top");
            top->setPosition({0, 0, 30});
            if (body) top->add<RigidBody>()->isKinematic = true;
            SceneObject* mid = world.createObject("Mid", top);
            SceneObject* arm = world.createObject("Arm", mid);
            arm->setLocalPosition({0, 2, 0});
            SceneObject* target = sphere("Target", Vec3(0.0f), 0.5f, arm);
            target->setLocalPosition({1, 0, 0});
            SceneObject* other = world.createObject("Other");
            other->setPosition({-3, 1, 45});
            frames(1);
            RaycastHit hit;
            ASSERT_TRUE(physics().raycast(target->position() - Vec3(0, 0, 10), forward, 100, hit));
            const Vec3 was = target->position();
            c.move(*top, *mid, *other);
            frames(1);
            const Vec3 now = target->position();
            ASSERT_GT(glm::length(now - was), 1.0f);
            ASSERT_TRUE(physics().raycast(now - Vec3(0, 0, 10), forward, 100, hit));
            EXPECT_EQ(hit.object(), target);
            EXPECT_LT(glm::length(hit.point - now), 0.5f * glm::length(Vec3(target->localToWorld()[0])) + 1e-3f);
            EXPECT_FALSE(physics().raycast(was - Vec3(0, 0, 10), forward, 100, hit)) << "nothing is left behind";
            world.destroy(top);
            world.destroy(other);
            frames(1);
        }
    }
}

// A collider's settings written while it runs reach Bullet at the next sync although nothing
// moved: a ray along +Z at `probe` hits the changed collider (or stops hitting it). Standing
// colliders around keep the sync on its path for a world where little moves.
TEST_F(RaycastTest, ACollidersSettingsChangedWhileItRunsReachBulletWithoutAMove) {
    struct Case {
        const char* name;
        Vec3 probe;
        bool hitBefore, hitAfter;
        std::function<void(Collider& target)> change;
        bool sphere = false; // a sphere of radius 1, else a unit box
    };
    auto boxOf = [](Collider& c) -> BoxCollider& { return static_cast<BoxCollider&>(c); };
    const Case cases[] = {
        {"BoxGrows", {1.5f, 0, 0}, false, true, [&](Collider& c) { boxOf(c).size = Vec3(4.0f); }},
        {"CentreShifts", {3, 0, 0}, false, true, [](Collider& c) { c.center = Vec3(3, 0, 0); }},
        {"BecomesATrigger", {0, 0, 0}, true, false, [](Collider& c) { c.isTrigger = true; }},
        {"GoesToALayerTheRayLeavesOut", {0, 0, 0}, true, false, [](Collider& c) { c.layer = 5; }},
        {"SphereShrinks", {0, 0.8f, 0}, true, false,
         [](Collider& c) { static_cast<SphereCollider&>(c).radius = 0.5f; }, true},
    };
    for (int i = 0; i < 20; ++i)
        box("Tree", {static_cast<float>(i) * 3 - 30, 0, 40}, Vec3(0.5f));
    for (const bool body : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (body ? " (part of a body)" : ""));
            SceneObject* holder = world.createObject("Holder");
            holder->setPosition({0, 0, 10});
            if (body) holder->add<RigidBody>()->isKinematic = true;
            SceneObject* target = c.sphere ? sphere("Target", {0, 0, 10}, 1.0f, holder)
                                           : box("Target", {0, 0, 10}, Vec3(1.0f), 0, holder);
            RaycastHit hit;
            auto hits = [&] { return physics().raycast(c.probe, forward, 20, hit, 1u) && hit.object() == target; };
            frames(1);
            ASSERT_EQ(hits(), c.hitBefore);
            c.change(*target->get<Collider>());
            frames(1);
            EXPECT_EQ(hits(), c.hitAfter);
            world.destroy(holder);
            frames(1);
        }
    }
}

// The player crouching (a lower capsule) is seen by rays at once, standing still.
TEST_F(RaycastTest, ACharacterThatCrouchesInPlaceIsHitLower) {
    CharacterController* cc = player({0, 0, 10});
    frames(1);
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast({0, 1.8f, 0}, forward, 20, hit));
    cc->height = 1.0f;
    cc->center = Vec3(0, 0.5f, 0);
    frames(1);
    EXPECT_FALSE(physics().raycast({0, 1.8f, 0}, forward, 20, hit));
    EXPECT_TRUE(physics().raycast({0, 0.5f, 0}, forward, 20, hit));
}

TEST_F(RaycastTest, RaysThatHitNothingLeaveTheHitAlone) {
    box("Box", {0, 0, 5}, Vec3(1.0f));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        Vec3 direction;
        float range;
    };
    const Case cases[] = {
        {"away", -forward, 100},
        {"short", forward, 4},
        {"sideways", {1, 0, 0}, 100},
        {"zero direction", Vec3(0.0f), 100},
        {"NaN direction", {nan, 0, 1}, 100},
        {"no range", forward, 0},
        {"negative range", forward, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        hit.distance = 123;
        EXPECT_FALSE(physics().raycast(Vec3(0.0f), c.direction, c.range, hit));
        EXPECT_EQ(hit.distance, 123);
        EXPECT_TRUE(hit.collider.empty());
        EXPECT_TRUE(physics().raycastAll(Vec3(0.0f), c.direction, c.range).empty());
    }
    // An endless range is fine.
    RaycastHit hit;
    EXPECT_TRUE(physics().raycast(Vec3(0.0f), forward, std::numeric_limits<float>::infinity(), hit));
}

TEST_F(RaycastTest, InactiveDisabledAndDestroyedCollidersAreNotHit) {
    SceneObject* parent = world.createObject("Parent");
    SceneObject* front = box("Front", {0, 0, 5}, Vec3(1.0f), 0, parent);
    box("Back", {0, 0, 10}, Vec3(1.0f));
    auto nearest = [&] {
        RaycastHit hit;
        return physics().raycast(Vec3(0.0f), forward, 100, hit) ? hit.object()->name : std::string("none");
    };
    EXPECT_EQ(nearest(), "Front");
    front->setActive(false);
    EXPECT_EQ(nearest(), "Back");
    front->setActive(true);
    EXPECT_EQ(nearest(), "Front");
    parent->setActive(false);
    EXPECT_EQ(nearest(), "Back");
    parent->setActive(true);
    front->get<BoxCollider>()->setEnabled(false);
    EXPECT_EQ(nearest(), "Back");
    front->get<BoxCollider>()->setEnabled(true);
    EXPECT_EQ(nearest(), "Front");
    world.destroy(front);
    frames(1);
    EXPECT_EQ(nearest(), "Back");
}

TEST_F(RaycastTest, TriggersAreHitOnlyWhenAskedFor) {
    box("Zone", {0, 0, 5}, Vec3(1.0f))->get<BoxCollider>()->isTrigger = true;
    box("Wall", {0, 0, 10}, Vec3(1.0f));
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast(Vec3(0.0f), forward, 100, hit));
    EXPECT_EQ(hit.object()->name, "Wall");
    ASSERT_TRUE(physics().raycast(Vec3(0.0f), forward, 100, hit, PhysicsWorld::allLayers, true));
    EXPECT_EQ(hit.object()->name, "Zone");
}

TEST_F(RaycastTest, RaysLeavingAColliderDoNotHitIt) {
    // A gun inside the player's own capsule still hits what is in front of the player.
    player(Vec3(0.0f));
    box("Target", {0, 1.5f, 10}, Vec3(1.0f));
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast({0, 1.5f, 0}, forward, 100, hit));
    EXPECT_EQ(hit.object()->name, "Target");
    // From outside, the capsule is hit like any collider.
    ASSERT_TRUE(physics().raycast({0, 1, -5}, forward, 100, hit));
    EXPECT_EQ(hit.object()->name, "Player");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
}

TEST_F(RaycastTest, ScaleAndRotationOfTheObjectApply) {
    SceneObject* parent = world.createObject("Parent");
    parent->setLocalScale(Vec3(2.0f));
    SceneObject* b = box("Scaled", {0, 0, 10}, Vec3(1.0f), 0, parent);
    b->setLocalScale({1, 1, 3});
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast(Vec3(0.0f), forward, 100, hit));
    EXPECT_NEAR(hit.distance, 7.0f, 1e-3f); // half depth 0.5 x 3 x 2

    // Scale changed at run time rebuilds the shape.
    b->setLocalScale(Vec3(1.0f));
    frames(1);
    ASSERT_TRUE(physics().raycast(Vec3(0.0f), forward, 100, hit));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);

    // A capsule along X, turned 90 degrees about Y, lies along Z.
    SceneObject* c = world.createObject("Capsule");
    c->setPosition({5, 0, 10});
    c->setEulerAngles({0, 90, 0});
    auto* capsule = c->add<CapsuleCollider>();
    capsule->direction = 0;
    capsule->height = 4;
    ASSERT_TRUE(physics().raycast({5, 0, 0}, forward, 100, hit));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
}

TEST_F(RaycastTest, GroundIsHitWhereTheTerrainGridIs) {
    Terrain hills;
    hills.amplitude = 3;
    hills.wavelength = 40;
    hills.seed = 7;
    GroundCollider* g = ground(hills, {0, -1, 0});
    const Vec3 down(0, -1, 0);
    for (Vec3 at : {Vec3(0, 20, 0), Vec3(13.3f, 20, -41.7f), Vec3(-77, 20, 60.5f), Vec3(2, 20, 2)}) {
        SCOPED_TRACE(at.x);
        RaycastHit hit;
        ASSERT_TRUE(physics().raycast(at, down, 100, hit));
        EXPECT_NEAR(hit.point.y, -1 + hills.gridHeight(at.x, at.z, 4), 1e-3f);
        EXPECT_NEAR(hit.point.y, g->heightAt(at.x, at.z), 1e-3f);
        EXPECT_GT(hit.normal.y, 0.5f);
        EXPECT_EQ(hit.object()->name, "Ground");
    }
    // The ground is solid below its surface: rays from beneath pass.
    RaycastHit below;
    EXPECT_FALSE(physics().raycast({13.3f, -10, -41.7f}, {0, 1, 0}, 100, below));
    // Long flat rays over the hills find the first slope they meet.
    RaycastHit skim;
    const Vec3 from(-90, 3, -90), along = glm::normalize(Vec3(1, -0.02f, 1.3f));
    ASSERT_TRUE(physics().raycast(from, along, 400, skim));
    EXPECT_NEAR(skim.point.y, g->heightAt(skim.point.x, skim.point.z), 1e-3f);
    for (float d = 0; d < skim.distance - 0.01f; d += 0.25f) {
        const Vec3 p = from + along * d;
        ASSERT_GT(p.y, g->heightAt(p.x, p.z) - 1e-3f) << d;
    }
    // The smooth function and its grid agree at grid corners.
    EXPECT_FLOAT_EQ(hills.gridHeight(8, -12, 4), hills.height(8, -12));
}

TEST_F(RaycastTest, FlatGroundIsAnEndlessPlane) {
    ground({}, {0, 2, 0});
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast({5000, 10, -3000}, {0, -1, 0}, 100, hit));
    EXPECT_NEAR(hit.point.y, 2, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    EXPECT_FALSE(physics().raycast({0, -10, 0}, {0, 1, 0}, 100, hit));
}

TEST(ScreenPointToRay, PassesThroughWhatThePixelShows) {
    const Vec2 screen(800, 600);
    const Mat4 view = glm::lookAt(Vec3(1, 2, 3), Vec3(4, 1, 20), Vec3(0, 1, 0));
    const Mat4 proj = glm::perspective(glm::radians(60.0f), screen.x / screen.y, 0.1f, 500.0f);
    for (Vec3 p : {Vec3(4, 1, 20), Vec3(10, 5, 30), Vec3(-3, -1, 15)}) {
        const glm::vec4 clip = proj * view * glm::vec4(p, 1.0f);
        const Vec2 ndc = Vec2(clip) / clip.w;
        const Vec2 pixel((ndc.x + 1) * 0.5f * screen.x, (1 - ndc.y) * 0.5f * screen.y);
        const Ray ray = screenPointToRay(view, proj, pixel, screen);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        const Vec3 toPoint = p - ray.origin;
        const float along = glm::dot(toPoint, ray.direction);
        EXPECT_GT(along, 0);
        EXPECT_LT(glm::length(toPoint - ray.direction * along), 1e-3f * along);
    }
    // The top rows of the screen look up.
    EXPECT_GT(screenPointToRay(view, proj, {400, 0}, screen).direction.y,
              screenPointToRay(view, proj, {400, 600}, screen).direction.y);
    // A screen without area gives the centre ray.
    const Ray centre = screenPointToRay(view, proj, {400, 300}, screen);
    const Ray fallback = screenPointToRay(view, proj, {10, 10}, Vec2(0.0f));
    EXPECT_NEAR(glm::dot(centre.direction, fallback.direction), 1.0f, 1e-5f);
}

// A forest of ten thousand standing colliders joins in one frame. Each must enter the physics
// where it stands: entering at the origin together, every one would have been paired with every
// other (minutes and gigabytes) before the sync moved them apart. Rays then find each tree.
TEST_F(RaycastTest, TenThousandStandingCollidersJoinWhereTheyStand) {
    constexpr int side = 100;
    SceneObject* forest = world.createObject("Forest");
    for (int i = 0; i < side * side; ++i)
        box(std::string("T").append(std::to_string(i)), {static_cast<float>(i % side) * 4, 2, static_cast<float>(i / side) * 4},
            {0.5f, 4, 0.5f}, 0, forest);
    frames(1);
    for (int i : {0, 1, side, 4321, side * side - 1}) {
        const Vec3 above(static_cast<float>(i % side) * 4, 50, static_cast<float>(i / side) * 4);
        RaycastHit hit;
        ASSERT_TRUE(physics().raycast(above, {0, -1, 0}, 100, hit)) << i;
        EXPECT_EQ(hit.object()->name, std::string("T").append(std::to_string(i)));
        EXPECT_NEAR(hit.point.y, 4.0f, 1e-4f);
    }
    RaycastHit between;
    EXPECT_FALSE(physics().raycast({2, 50, 2}, {0, -1, 0}, 100, between));
}

} // namespace
} // namespace dh::test
