#include <gtest/gtest.h>

#include "RangeFixture.h"
#include "gameplay/Bullet_Script.h"
#include "platform/anim/Animator.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"

namespace dh::test {
namespace {

// A bullet copied from the game's template at the origin, flying at a dinosaur.
struct Flight : Range {
    SceneObject* target = nullptr;
    SceneObject* bullet = nullptr;
    Bullet_Script* script = nullptr;

    explicit Flight(Vec3 endpos) {
        target = dino("Body", 30);
        // One frame lets the dinosaur start before the recorded calls are cleared, so the list
        // then holds only what follows from the bullet.
        frames(1);
        standin::calls().clear();
        bullet = w.instantiate("Gameplay/Bullet", place);
        script = bullet->get<Bullet_Script>();
        // Both fields are set before the next frame, so the script has its goal and its victim
        // when it first moves.
        script->Endpos = endpos;
        script->Dinosaur_ = target;
    }
    Animator* cameraAnimator() const { return script->Camera_ref->get<Animator>(); }
};

TEST(Bullet, FliesAFixedStepPerFrameAndArrivesOnce) {
    Flight f(Vec3(0, 0, 12)); // 10 units once moved 2 units back along z
    f.frames(1);
    EXPECT_EQ(f.bullet->parent(), nullptr);
    EXPECT_EQ(f.main->I_Am_Bullet.get(), f.bullet);
    // One frame covers 0.9 units: 10 becomes 9.1, then 3.7 after seven frames and 2.8 after eight.
    // The arrival distance therefore lies between 2.8 and 3.7.
    EXPECT_NEAR(f.script->Distance_, 9.1f, 1e-4f);
    f.frames(6);
    EXPECT_FALSE(f.script->Once_); // 3.7 left
    f.frames(1);
    EXPECT_TRUE(f.script->Once_); // 2.8 left
    EXPECT_TRUE(f.script->isInvoking("Off"));
    EXPECT_FALSE(f.bullet->child(1)->activeSelf());
    EXPECT_EQ(f.cameraAnimator()->currentStateName(), "Back");
    // Arriving does not stop the bullet. At 0.9 a frame the last 2.8 units take four frames, and
    // the remaining ones show that it rests at its goal without overshooting.
    f.frames(10);
    EXPECT_NEAR(glm::distance(f.bullet->position(), Vec3(0, 0, 10)), 0, 1e-4f);
}

TEST(Bullet, ArrivesInItsFirstFrameWhenItStartsClose) {
    // Moved back by 2, the goal is 2.5 units away, and the first step leaves 1.6, already within
    // the arrival distance.
    Flight f(Vec3(0, 0, 4.5f));
    f.frames(1);
    EXPECT_TRUE(f.script->Once_);
    EXPECT_TRUE(f.script->isInvoking("Off"));
}

TEST(Bullet, OffKillsTheDinosaurAndRemovesTheBulletLater) {
    Flight f(Vec3(0, 0, 4.5f));
    f.frames(1);
    // A Ref turns false once its object is destroyed, which a raw pointer cannot show; f.bullet
    // and f.script must not be used after the removal below.
    Ref<SceneObject> camera = f.script->Camera_ref;
    Ref<SceneObject> bullet = f.bullet;
    f.frames(24); // 0.4 s
    EXPECT_FALSE(f.bullet->child(0)->get<MeshRenderer>()->enabled());
    EXPECT_EQ(f.target->get<Animator>()->currentStateName(), "Die");
    auto* body = f.target->get<RigidBody>();
    EXPECT_TRUE(body->freezePositionX && body->freezePositionY && body->freezePositionZ &&
                body->freezeRotationX && body->freezeRotationY && body->freezeRotationZ);
    f.frames(1); // the attached behaviour starts on the next frame
    EXPECT_EQ(standin::calls(), std::vector<std::string>{"DestroyDino:Dino"});
    // With the frame before, 119 frames have passed since the kill was checked and the bullet is
    // still there; after 121 it is gone. That brackets a delay of 2 s, or 120 frames.
    f.frames(118);
    EXPECT_TRUE(bullet);
    f.frames(2);
    EXPECT_FALSE(bullet);
    EXPECT_FALSE(camera);
    EXPECT_FALSE(f.main->I_Am_Bullet); // nothing clears it: the bullet is gone
}

// A dinosaur already falling under gravity when the bullet lands keeps its fall: no second "Die",
// no freeze; the bullet still hands it its DestroyDino.
TEST(Bullet, OffLeavesADinosaurThatIsAlreadyFallingToFall) {
    Flight f(Vec3(0, 0, 4.5f));
    auto* animator = f.target->get<Animator>();
    auto* body = f.target->get<RigidBody>();
    animator->play("Die");
    body->useGravity = true;
    body->freezePositionZ = true;
    f.frames(1);
    f.frames(24);
    EXPECT_FALSE(f.bullet->child(0)->get<MeshRenderer>()->enabled()) << "Off has run";
    // The state has run for all 1 + 24 frames since the test played it; a second play of "Die"
    // would have started the time again.
    EXPECT_NEAR(animator->stateTime(), 25.0f / 60, 1e-3f);
    // The test froze position Z itself, so only the other five flags can tell whether Off froze
    // the body.
    EXPECT_FALSE(body->freezePositionX || body->freezePositionY || body->freezeRotationX ||
                 body->freezeRotationY || body->freezeRotationZ);
    f.frames(1);
    EXPECT_EQ(standin::calls(), std::vector<std::string>{"DestroyDino:Dino"});
}

TEST(Bullet, KeepsFlyingWhilePausedButOffWaitsForTheClock) {
    Flight f(Vec3(0, 0, 12));
    f.frames(1);
    f.w.setClockScale(0);
    const Quat spin = f.bullet->child(0)->localRotation();
    // Far more than the eight frames the flight needs, so the bullet has arrived and only the
    // stopped clock still holds Off back.
    f.frames(60);
    EXPECT_TRUE(f.script->Once_);
    EXPECT_NE(f.bullet->child(0)->localRotation(), spin);
    EXPECT_TRUE(standin::calls().empty());
    EXPECT_TRUE(f.bullet->child(0)->get<MeshRenderer>()->enabled());

    f.w.setClockScale(1);
    // 24 frames for the delay of Off and one more for the behaviour it attaches to start.
    f.frames(25);
    EXPECT_EQ(standin::calls(), std::vector<std::string>{"DestroyDino:Dino"});
}

TEST(Bullet, TheControllerFollowsTheNewestBullet) {
    Range r;
    r.dino("Head", 40);
    r.frames(1);
    r.shot->fire();
    r.frames(1);
    Ref<SceneObject> first = r.main->I_Am_Bullet;
    ASSERT_TRUE(first);
    r.frames(1);
    r.shot->fire();
    r.frames(1);
    EXPECT_TRUE(r.main->I_Am_Bullet);
    EXPECT_NE(r.main->I_Am_Bullet.get(), first.get());
    // The first bullet still exists, so the controller changed over because a newer one came, not
    // because the old one had gone.
    EXPECT_EQ(r.count("Bullet"), 2);
}

} // namespace
} // namespace dh::test
