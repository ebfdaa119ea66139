/*
 * Checks capsule sweeps and overlaps at three levels. Hand-computed cases against one triangle and
 * a plane fix the distance, normal and contact point. Random queries on a terrain grid must then
 * give identical answers with and without a gathered patch. Finally the grid's sweeps are
 * compared, within tolerances, with Bullet sweeping the same capsule over the same triangles. In
 * an overlap result, distance is the depth to push out along the normal.
 */
#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <btBulletCollisionCommon.h>

#include <random>

#include "platform/physics/BulletMath.h"
#include "platform/physics/CapsuleQuery.h"
#include "platform/physics/TerrainGrid.h"

namespace dh::test {
namespace {

// A triangle lying in the y = 0 plane, facing up.
const Vec3 floorTri[3] = {{0, 0, 0}, {0, 0, 4}, {4, 0, 0}};

// The height includes both round ends, while a Capsule stores half the length of its core segment:
// 2 / 2 - 0.5 = 0.5 by default, so the lowest point is 1 below the centre.
Capsule upright(Vec3 center, float radius = 0.5f, float height = 2.0f) {
    return {center, Vec3(0, 1, 0), height / 2 - radius, radius};
}

TEST(CapsuleQueryTest, SweepsTouchTheFaceEdgesAndCornersOfATriangle) {
    struct Case {
        const char* what;
        Vec3 center, dir;
        float distance; // < 0: no hit
        Vec3 normal, point;
    };
    // For the rim case, the lower core end starts at y = 2.5, 0.3 beside the edge. The round end
    // touches when that point is sqrt(0.25 - 0.09) = 0.4 above the edge, after 2.1, and the normal
    // is (-0.3, 0.4) / 0.5 = (-0.6, 0.8). A capsule that starts sunk in reports distance 0 only
    // when it moves further in; moving out is no hit, so it can get free.
    const Case cases[] = {
        {"falls onto the face", {1, 3, 1}, {0, -1, 0}, 2.0f, {0, 1, 0}, {1, 0, 1}},
        {"falls past the far side", {5, 3, 5}, {0, -1, 0}, -1, {}, {}},
        {"lands on the edge with its rim", {-0.3f, 3, 1}, {0, -1, 0}, 2.0f + 0.5f - std::sqrt(0.25f - 0.09f),
         {-0.6f, 0.8f, 0}, {0, 0, 1}},
        {"walks into the edge sideways", {-2, 0.5f, 1}, {1, 0, 0}, 1.5f, {-1, 0, 0}, {0, 0, 1}},
        {"walks into the corner sideways", {-2, 0.5f, -2}, glm::normalize(Vec3(1, 0, 1)),
         std::sqrt(8.0f) - 0.5f, glm::normalize(Vec3(-1, 0, -1)), {0, 0, 0}},
        {"moves away upwards", {1, 1.2f, 1}, {0, 1, 0}, -1, {}, {}},
        {"slides along above the face", {1, 1.01f, 1}, {1, 0, 0}, -1, {}, {}},
        {"starts sunk in and presses on", {1, 0.9f, 1}, {0, -1, 0}, 0, {0, 1, 0}, {1, 0, 1}},
        {"starts sunk in and leaves", {1, 0.9f, 1}, {0, 1, 0}, -1, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CapsuleContact hit;
        const bool found = CapsuleQuery::sweepTriangle(upright(c.center), c.dir, 10, floorTri, hit);
        ASSERT_EQ(found, c.distance >= 0);
        if (!found) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0, 1e-3f);
        EXPECT_NEAR(glm::distance(hit.point, c.point), 0, 1e-3f);
    }
}

TEST(CapsuleQueryTest, ALyingCapsuleMeetsAnEdgeWithItsEnd) {
    // Its centre is beyond the edge by more than its radius; its end is not.
    const Capsule lying{{-0.9f, 3, 1}, {1, 0, 0}, 0.5f, 0.5f};
    CapsuleContact hit;
    ASSERT_TRUE(CapsuleQuery::sweepTriangle(lying, {0, -1, 0}, 10, floorTri, hit));
    // The near core end lies at x = -0.9 + 0.5 = -0.4, so it touches at height sqrt(0.25 - 0.16) =
    // 0.3, after falling 2.7, with normal (-0.4, 0.3) / 0.5.
    EXPECT_NEAR(hit.distance, 2.7f, 1e-4f);
    EXPECT_NEAR(glm::distance(hit.normal, Vec3(-0.8f, 0.6f, 0)), 0, 1e-3f);
    Capsule sunk = lying;
    // Here the core end is sqrt(0.16 + 0.04) = 0.447 from the edge, inside the radius of 0.5. The
    // shift to x = -1.05 below puts it 0.55 beside the edge, out of reach.
    sunk.center.y = 0.2f;
    EXPECT_TRUE(CapsuleQuery::overlapTriangle(sunk, floorTri, hit));
    sunk.center.x = -1.05f;
    EXPECT_FALSE(CapsuleQuery::overlapTriangle(sunk, floorTri, hit));
}

TEST(CapsuleQueryTest, OverlapsPushOutTheShortestWayOrUpThroughTheFace) {
    CapsuleContact c;
    EXPECT_FALSE(CapsuleQuery::overlapTriangle(upright({1, 1.01f, 1}), floorTri, c));
    ASSERT_TRUE(CapsuleQuery::overlapTriangle(upright({1, 0.8f, 1}), floorTri, c));
    EXPECT_NEAR(c.distance, 0.2f, 1e-5f);
    EXPECT_NEAR(c.normal.y, 1, 1e-5f);
    // Its core pierces the face: out through the top, the whole way.
    ASSERT_TRUE(CapsuleQuery::overlapTriangle(upright({1, 0.2f, 1}), floorTri, c));
    // The lowest point is at 0.2 - 1 = -0.8, so leaving upwards takes 0.8, although part of the
    // core is already above the face.
    EXPECT_NEAR(c.distance, 0.8f, 1e-5f);
    EXPECT_NEAR(c.normal.y, 1, 1e-5f);
    // Beside the edge, it leaves sideways.
    ASSERT_TRUE(CapsuleQuery::overlapTriangle(upright({-0.3f, 0.2f, 1}), floorTri, c));
    // The core passes 0.3 beside the edge, so 0.5 - 0.3 = 0.2 sideways is enough.
    EXPECT_NEAR(c.distance, 0.2f, 1e-5f);
    EXPECT_NEAR(c.normal.x, -1, 1e-5f);

    // The position is outside the triangle used above, but a plane has no border: the lowest point
    // is 0.3 below it.
    ASSERT_TRUE(CapsuleQuery::overlapPlane(upright({3, 0.7f, -2}), {0, 1, 0}, 0, c));
    EXPECT_NEAR(c.distance, 0.3f, 1e-5f);
    EXPECT_FALSE(CapsuleQuery::overlapPlane(upright({3, 1.1f, -2}), {0, 1, 0}, 0, c));
}

// A patch gathered around a start answers every query exactly as the grid itself, also queries
// that reach beyond it and queries that find its cells already prepared by earlier ones, of the
// same capsule or of a thinner or shorter one (a character crouching).
TEST(CapsuleQueryTest, GridQueriesThroughAPatchAnswerAsTheGridDoes) {
    Terrain hills;
    hills.amplitude = 4;
    hills.wavelength = 12;
    hills.seed = 5;
    const TerrainGrid grid(hills, 2, Vec2(40), Vec3(1));
    std::mt19937 random(9);
    std::uniform_real_distribution<float> across(-18, 18), unit(-1, 1), reach(0.05f, 3);
    // One patch serves the whole loop, so each gather() must fully replace what the previous round
    // left in it.
    TerrainGrid::Patch patch;
    int hits = 0, overlaps = 0;
    for (int i = 0; i < 300; ++i) {
        Capsule cap = upright({across(random), 0, across(random)}, 0.4f, 1.8f);
        // The centre ends up 0.2 to 2.2 above the ground while the capsule reaches 0.9 down, so
        // starts both in and clear of the ground occur.
        cap.center.y = hills.height(cap.center.x, cap.center.z) + 1.2f + unit(random);
        // The box leaves 1.0 beside a capsule of radius 0.4, and sweeps run up to 3, so some leave
        // the patch.
        const Vec3 extent(1.4f, 2, 1.4f);
        grid.gather(cap.center - extent, cap.center + extent, patch);
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(i * 4 + k);
            Capsule sized = cap;
            if (k == 0) sized.radius = 0.15f;
            if (k == 3) sized.halfHeight = 0.2f;
            const Vec3 dir = glm::normalize(Vec3(unit(random), unit(random), unit(random)));
            const float length = reach(random);
            CapsuleContact plain, patched;
            const bool found = grid.capsuleCast(sized, dir, length, plain);
            ASSERT_EQ(grid.capsuleCast(sized, dir, length, patched, &patch), found);
            if (found) {
                ++hits;
                // Equality is exact on purpose: a patch may save work but must not change the
                // arithmetic or which contact wins.
                EXPECT_EQ(patched.distance, plain.distance);
                EXPECT_EQ(patched.normal, plain.normal);
                EXPECT_EQ(patched.point, plain.point);
            }
            // The overlap is asked partway along the sweep. It reuses both contact variables, so
            // the sweep's results have to be compared before this point.
            Capsule moved = sized;
            moved.center += dir * (0.3f * length);
            const bool deep = grid.capsuleOverlap(moved, plain);
            ASSERT_EQ(grid.capsuleOverlap(moved, patched, &patch), deep);
            if (deep) {
                ++overlaps;
                EXPECT_EQ(patched.distance, plain.distance);
                EXPECT_EQ(patched.normal, plain.normal);
            }
        }
    }
    EXPECT_GT(hits, 100);
    EXPECT_GT(overlaps, 50);
}

// Bullet's own capsule sweep against the same grid's triangle mesh is the reference.
TEST(CapsuleQueryTest, GridSweepsAgreeWithBulletsOnRollingGround) {
    Terrain hills;
    hills.amplitude = 4;
    hills.wavelength = 12; // steep enough for walls, edges and corners
    hills.seed = 3;
    const TerrainGrid grid(hills, 2, Vec2(40), Vec3(1));
    btTriangleIndexVertexArray array;
    btIndexedMesh mesh;
    mesh.m_numTriangles = static_cast<int>(grid.triangles().size() / 3);
    // Bullet reads the index and vertex arrays in place instead of copying them, so the grid must
    // outlive the mesh shape and keep its arrays unchanged.
    mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(grid.triangles().data());
    mesh.m_triangleIndexStride = 3 * sizeof(int);
    mesh.m_numVertices = static_cast<int>(grid.vertices().size());
    mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(grid.vertices().data());
    mesh.m_vertexStride = sizeof(Vec3);
    array.addIndexedMesh(mesh, PHY_INTEGER);
    btBvhTriangleMeshShape shape(&array, true);
    btCollisionObject ground;
    ground.setCollisionShape(&shape);

    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-15, 15), unit(-1, 1), reach(0.1f, 6);
    int hits = 0;
    for (int i = 0; i < 400; ++i) {
        const Capsule cap = upright({across(random), 0, across(random)}, 0.4f, 1.8f);
        Capsule start = cap;
        // Starts range from 0.5 below the ground height to 5.5 above it, measured at the centre.
        start.center.y = hills.height(cap.center.x, cap.center.z) + 2.5f + 3 * unit(random);
        // The -0.3 tips the directions downwards, so that more sweeps reach the ground.
        const Vec3 dir = glm::normalize(Vec3(unit(random), unit(random) - 0.3f, unit(random)));
        const float length = reach(random);
        CapsuleContact ours;
        // A negative distance marks a miss, so the later comparison with hasHit() needs no
        // separate flag.
        if (!grid.capsuleCast(start, dir, length, ours)) ours.distance = -1;
        // Starting overlaps are ours to settle; Bullet's sweeps do not report them.
        CapsuleContact overlap;
        if (grid.capsuleOverlap(start, overlap)) continue;

        // Bullet takes the height of the cylinder without its round ends: 2 * 0.5 = 1.0 for this
        // capsule of total height 1.8.
        btCapsuleShape capsule(cap.radius, 2 * cap.halfHeight);
        btCollisionWorld::ClosestConvexResultCallback bullet(toBt(start.center), toBt(start.center + dir * length));
        // Both transforms carry the identity rotation, so the capsule keeps its axis along Y and
        // only moves.
        const btTransform from = toBt(start.center, Quat(1, 0, 0, 0));
        const btTransform to = toBt(start.center + dir * length, Quat(1, 0, 0, 0));
        btCollisionWorld::objectQuerySingle(&capsule, from, to, &ground, &shape, ground.getWorldTransform(),
                                            bullet, 0);
        SCOPED_TRACE(i);
        ASSERT_EQ(ours.distance >= 0, bullet.hasHit());
        if (!bullet.hasHit()) continue;
        ++hits;
        // Bullet reports the hit as a fraction of the sweep, so it is scaled by the length: 0.25
        // of a sweep of 4 is a distance of 1.
        EXPECT_NEAR(ours.distance, bullet.m_closestHitFraction * length, 2e-3f);
        // For unit vectors a dot product within 0.01 of 1 allows about 8 degrees between the
        // normals.
        EXPECT_NEAR(glm::dot(ours.normal, glm::normalize(fromBt(bullet.m_hitNormalWorld))), 1, 1e-2f);
        EXPECT_NEAR(glm::distance(ours.point, fromBt(bullet.m_hitPointWorld)), 0, 2e-2f);
    }
    EXPECT_GT(hits, 50); // the sample reaches the ground often enough to mean something
}

} // namespace
} // namespace dh::test
