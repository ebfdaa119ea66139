#include <algorithm>
#include <cmath>
#include <random>

#include "platform/physics/PhysicsFixture.h"

namespace dh::test {
namespace {

constexpr float playerRadius = 0.5f, playerHeight = 2.0f, playerHalfCore = 0.5f;

// The closest distance between segments p1q1 and p2q2.
float segmentDistance(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2) {
    const Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0, t = 0;
    if (a <= 1e-12f) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else if (e <= 1e-12f) {
        s = std::clamp(-glm::dot(d1, r) / a, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r), b = glm::dot(d1, d2), denom = a * e - b * b;
        s = denom > 1e-12f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
        t = (b * s + f) / e;
        if (t < 0) {
            t = 0;
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else if (t > 1) {
            t = 1;
            s = std::clamp((b - c) / a, 0.0f, 1.0f);
        }
    }
    return glm::distance(p1 + d1 * s, p2 + d2 * t);
}

// A dinosaur-like body, tilted and turned, whose tail and head are far from where its box in the
// world's frame would put them: the capsule queries must meet them exactly where they are.
class CapsuleSweepTest : public PhysicsTest {
protected:
    void SetUp() override {
        dino = world.createObject("Dino");
        dino->setPosition({0, 1, 0});
        dino->setEulerAngles({50, 40, 0});
        auto* rb = dino->add<RigidBody>();
        rb->useGravity = false;
        rb->freezeAll();
        tail = world.createObject("Tail", dino);
        tail->setLocalPosition({0, 0, -3});
        auto* t = tail->add<CapsuleCollider>();
        t->radius = 0.35f;
        t->height = 3;
        t->direction = 2;
        SceneObject* neck = world.createObject("Neck", dino);
        neck->setLocalPosition({0, 1, 1.8f});
        head = sphere("Head", Vec3(0.0f), 0.5f, neck);
        head->setLocalPosition({0, 0.3f, 1.1f});
        frames(1);
    }

    // How far the player's capsule centred at `c` is from the tail's and head's surfaces.
    float gap(Vec3 c) const {
        const Vec3 up(0, playerHalfCore, 0);
        const Vec3 axis = tail->rotation() * Vec3(0, 0, 1.5f - 0.35f);
        const float toTail = segmentDistance(c - up, c + up, tail->position() - axis, tail->position() + axis) - 0.35f;
        const float toHead = segmentDistance(c - up, c + up, head->position(), head->position()) - 0.5f;
        return std::min(toTail, toHead) - playerRadius;
    }

    SceneObject* dino = nullptr;
    SceneObject* tail = nullptr;
    SceneObject* head = nullptr;
};

TEST_F(CapsuleSweepTest, SweepsMeetTheChildShapesOfATurnedBodyWhereTheyAre) {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> around(-6, 6), unit(-1, 1), reach(0.3f, 1.2f);
    int hits = 0, misses = 0;
    for (int i = 0; i < 600; ++i) {
        // Aimed near the tail or the head, from anywhere around, some stopping short.
        const Vec3 start = dino->position() + Vec3(around(random), around(random) * 0.5f, around(random));
        const Vec3 aim = i % 2 ? tail->transformPoint({0, 0, 1.5f * unit(random)}) : head->position();
        const Vec3 dir = glm::normalize(aim + Vec3(unit(random), unit(random), unit(random)) * 0.6f - start);
        const float length = glm::distance(start, aim) * reach(random);
        if (gap(start) < 0.01f) continue;
        // The first touch along the way, found by stepping and halving.
        float closest = gap(start), touch = -1;
        for (int k = 1; k <= 500; ++k) {
            const float t = length * static_cast<float>(k) / 500;
            const float g = gap(start + dir * t);
            closest = std::min(closest, g);
            if (g > 0 || touch >= 0) continue;
            float lo = length * static_cast<float>(k - 1) / 500, hi = t;
            for (int n = 0; n < 30; ++n)
                (gap(start + dir * ((lo + hi) / 2)) > 0 ? lo : hi) = (lo + hi) / 2;
            touch = lo;
        }
        if (std::abs(closest) < 0.01f) continue; // grazing: either answer is fair
        RaycastHit hit;
        const bool hitSomething = physics().capsuleCast(start, playerRadius, playerHeight, dir, length, hit);
        SCOPED_TRACE(i);
        ASSERT_EQ(hitSomething, touch >= 0);
        if (!hitSomething) {
            ++misses;
            continue;
        }
        ++hits;
        EXPECT_NEAR(hit.distance, touch, 5e-3f);
        EXPECT_EQ(hit.body, dino);
        // A sweep stopping just past the touch ends with its centre well away from the shape.
        RaycastHit justPast;
        ASSERT_TRUE(physics().capsuleCast(start, playerRadius, playerHeight, dir, hit.distance + 0.01f, justPast));
        EXPECT_NEAR(justPast.distance, hit.distance, 2e-3f);
    }
    // The sample touches often enough, and passes close by often enough, to mean something.
    EXPECT_GT(hits, 60);
    EXPECT_GT(misses, 60);
}

TEST_F(CapsuleSweepTest, PushOutLeavesTheChildShapesOfATurnedBody) {
    const Vec3 tailSide = tail->rotation() * Vec3(1, 0, 0);
    const Vec3 headFront = glm::normalize(head->position() - dino->position()) * Vec3(1, 0, 1);
    struct Case {
        const char* what;
        Vec3 center;
    };
    const Case cases[] = {
        {"beside the tail", tail->position() + tailSide * (0.35f + playerRadius - 0.05f)},
        {"in front of the head", head->position() + glm::normalize(headFront) * (0.5f + playerRadius - 0.05f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NEAR(gap(c.center), -0.05f, 2e-3f);
        const Vec3 push = physics().capsulePushOut(c.center, playerRadius, playerHeight);
        EXPECT_NEAR(glm::length(push), 0.05f, 5e-3f);
        EXPECT_NEAR(gap(c.center + push), 0, 5e-3f);
    }
}

} // namespace
} // namespace dh::test
