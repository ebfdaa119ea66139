#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/PoseInterpolation.h"
#include "platform/World.h"

namespace dh {
namespace {

float degreesBetween(Quat a, Quat b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

struct Moved {
    World w;
    SceneObject* mover = w.createObject("Mover");
    SceneObject* rider = w.createObject("Rider", mover);
    PoseInterpolation poses;
    const Vec3 from{0, 0, 0}, to{2, 0, 4};
    const Quat turnedFrom = glm::angleAxis(glm::radians(10.0f), Vec3(0, 1, 0));
    const Quat turnedTo = glm::angleAxis(glm::radians(100.0f), Vec3(0, 1, 0));

    // One fixed frame moves, turns and grows the mover; the rider sits on it, one ahead.
    Moved() {
        rider->setLocalPosition({0, 0, 1});
        mover->setLocalRotation(turnedFrom);
        poses.remember(w);
        mover->setLocalPosition(to);
        mover->setLocalRotation(turnedTo);
        mover->setLocalScale(Vec3(3));
    }
};

// The drawn pose lies the given part of the way between the two frames; afterwards the frame's
// own pose is back bit for bit.
TEST(PoseInterpolation, DrawsThePoseBetweenTheLastTwoFramesAndPutsTheFrameBack) {
    for (float alpha : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) {
        SCOPED_TRACE(alpha);
        Moved m;
        const Vec3 riderWas = m.from + m.turnedFrom * Vec3(0, 0, 1);
        const Vec3 riderIs = m.rider->position();
        m.poses.blend(alpha);
        EXPECT_LT(glm::length(m.mover->position() - glm::mix(m.from, m.to, alpha)), 1e-5f);
        EXPECT_NEAR(degreesBetween(m.mover->rotation(), m.turnedFrom), 90.0f * alpha, 1e-2f);
        EXPECT_NEAR(degreesBetween(m.mover->rotation(), m.turnedTo), 90.0f * (1 - alpha), 1e-2f);
        EXPECT_NEAR(m.mover->localScale().x, 1.0f + 2.0f * alpha, 1e-5f);
        // The rider is carried along its parent's blend, within the span of its two places.
        const Vec3 rider = m.rider->position();
        EXPECT_LE(glm::length(rider - riderWas), glm::length(riderIs - riderWas) + 1e-4f);
        EXPECT_LE(glm::length(rider - riderIs), glm::length(riderIs - riderWas) + 1e-4f);
        // Blending again starts from the frame, not from the last blend.
        m.poses.blend(alpha);
        EXPECT_LT(glm::length(m.mover->position() - glm::mix(m.from, m.to, alpha)), 1e-5f);
        m.poses.restore();
        EXPECT_EQ(m.mover->localPosition(), m.to);
        EXPECT_EQ(m.mover->localRotation(), m.turnedTo);
        EXPECT_EQ(m.mover->localScale(), Vec3(3));
        EXPECT_EQ(m.rider->localPosition(), Vec3(0, 0, 1));
    }
}

// Objects with no earlier pose that means anything are drawn where the frame left them.
TEST(PoseInterpolation, NewGoneAndReparentedObjectsAreDrawnWhereTheyAre) {
    Moved m;
    SceneObject* newcomer = m.w.createObject("Newcomer");
    newcomer->setLocalPosition({5, 5, 5});
    m.rider->setParent(nullptr, false);
    m.rider->setLocalPosition({7, 0, 0});
    m.w.destroy(m.mover);
    m.w.step(1.0f / 60);
    ASSERT_EQ(m.w.findByName("Mover"), nullptr);
    m.poses.blend(0.5f);
    EXPECT_EQ(newcomer->localPosition(), Vec3(5, 5, 5));
    EXPECT_EQ(m.rider->localPosition(), Vec3(7, 0, 0));
    m.poses.restore();
    m.poses.remember(m.w);
    m.poses.blend(0.5f);
    EXPECT_EQ(m.rider->localPosition(), Vec3(7, 0, 0));
}

} // namespace
} // namespace dh
