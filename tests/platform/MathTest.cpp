/*
 * Checks the conversion between Euler angles in degrees and quaternions. One test goes to a
 * quaternion and back, comparing angles where they are unique and rotations everywhere; the other
 * rotates known axes, which pins the signs and the order of the turns that a round trip alone
 * would not reveal.
 */
#include "platform/Math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dh {
namespace {

// Within about 0.01 degrees: the axes land in the same places.
bool sameRotation(Quat a, Quat b) {
    // Comparing rotated axes instead of components makes q and -q equal, as they are the same
    // rotation.
    for (const Vec3 axis : {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)})
        if (glm::length(a * axis - b * axis) > 2e-4f) return false;
    return true;
}

float angleGap(float a, float b) {
    // Measures around the circle: 359.995 against 0 gives 359.995 here and a gap of 0.005 below.
    const float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

TEST(MathTest, EulerAnglesRoundTripThroughQuaternions) {
    // Pitch strictly inside (-90, 90) has one set of angles; at +-90 only the rotation is unique.
    const Vec3 unique[] = {{0, 0, 0},    {30, 0, 0},     {0, 90, 0},      {0, 0, 45},
                           {10, 20, 30}, {-45, 270, 15}, {89.5f, 10, 20}, {-89.5f, 200, 300},
                           {60, 359, 1}, {-0.01f, 0, 0}, {0, 180, 180},   {45, -90, -45}};
    for (const Vec3 e : unique) {
        SCOPED_TRACE(testing::Message() << e.x << " " << e.y << " " << e.z);
        const Vec3 back = eulerFromQuat(quatFromEuler(e));
        EXPECT_TRUE(sameRotation(quatFromEuler(back), quatFromEuler(e)));
        for (int i = 0; i < 3; ++i) {
            EXPECT_LT(angleGap(back[i], e[i]), 1e-2f) << "axis " << i;
            // Angles come back in [0, 360), so -45 returns as 315, which angleGap counts as no
            // difference.
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    for (const Vec3 e : {Vec3{90, 30, 0}, Vec3{-90, 45, 0}, Vec3{90, 30, 20}, Vec3{-90, 10, 70},
                         Vec3{89.8f, 10, 20}, Vec3{-89.95f, 40, 30}, Vec3{89.999f, 5, 5}}) {
        SCOPED_TRACE(testing::Message() << e.x << " " << e.y << " " << e.z);
        EXPECT_TRUE(sameRotation(quatFromEuler(eulerFromQuat(quatFromEuler(e))), quatFromEuler(e)));
    }
}

TEST(MathTest, EulerAnglesFollowTheLevelAuthorsAxes) {
    // Forward +Z, right +X, up +Y; yaw turns forward to the right, positive pitch looks down.
    struct Case {
        Vec3 euler, axis, expected;
    };
    // Combined turns fix the order. For {90, 90, 0}, pitch first takes +Z to -Y and yaw leaves it
    // there; yaw first would end at +X.
    for (const Case& c :
         {Case{{0, 90, 0}, {0, 0, 1}, {1, 0, 0}}, Case{{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
          Case{{0, 0, 90}, {1, 0, 0}, {0, 1, 0}}, Case{{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},
          Case{{0, 90, 90}, {0, 1, 0}, {0, 0, 1}}, Case{{30, 90, 0}, {0, 0, 1}, {0.8660254f, -0.5f, 0}}}) {
        SCOPED_TRACE(testing::Message() << c.euler.x << " " << c.euler.y << " " << c.euler.z);
        EXPECT_LT(glm::length(quatFromEuler(c.euler) * c.axis - c.expected), 1e-5f);
    }
}

} // namespace
} // namespace dh
