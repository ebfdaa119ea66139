/*
 * Feeds look input into single frames and checks the angles that the body and camera behaviours
 * produce. The body takes the horizontal part as yaw and the camera the vertical part as pitch,
 * where looking up is a negative Euler x. Angles build up from frame to frame, so the expected
 * values are running sums with their limits applied.
 */
#include <gtest/gtest.h>

#include "platform/World.h"
#include "platform/kits/weapons/CameraRotation.h"
#include "platform/kits/weapons/PlayerRotation.h"

namespace dh {
namespace {

constexpr float dt = 1.0f / 60;

// Brings an angle from 0 to 360 into -180 to 180, so that 350 reads as -10.
float wrapped(float degrees) {
    return degrees > 180 ? degrees - 360 : degrees;
}

void lookFrame(World& w, Vec2 look) {
    w.beginFrame(dt);
    w.input().addLook(look);
    w.runFrame();
}

TEST(PlayerRotation, TurnsTheBodyByTheLookYaw) {
    World w;
    SceneObject* player = w.createObject("Player");
    auto* turn = player->add<PlayerRotation>();
    turn->sensitivity = 2;
    lookFrame(w, {10, 5});
    EXPECT_NEAR(player->eulerAngles().y, 20, 1e-3f);
    EXPECT_NEAR(wrapped(player->eulerAngles().x), 0, 1e-3f) << "the body only yaws";
}

TEST(PlayerRotation, WhileClimbingYawStaysNearTheLadderFacing) {
    World w;
    SceneObject* player = w.createObject("Player");
    auto* turn = player->add<PlayerRotation>();
    turn->climbYawLimit = 45;
    turn->setClimbing(true, Vec3(1, 0, 0)); // the ladder faces +X: yaw 90
    for (int i = 0; i < 20; ++i)
        lookFrame(w, {10, 0});
    // Twenty frames ask for 200 degrees, but the limit stops them at 90 + 45 = 135; the other way
    // it stops at 90 - 45 = 45.
    EXPECT_NEAR(player->eulerAngles().y, 135, 1e-2f);
    for (int i = 0; i < 40; ++i)
        lookFrame(w, {-10, 0});
    EXPECT_NEAR(player->eulerAngles().y, 45, 1e-2f);
    // From 45, ten frames of -10 now reach -55, below the former limit.
    turn->setClimbing(false, Vec3(0));
    for (int i = 0; i < 10; ++i)
        lookFrame(w, {-10, 0});
    EXPECT_NEAR(wrapped(player->eulerAngles().y), -55, 1e-2f) << "free again off the ladder";
}

TEST(LookBehaviours, KeepTheRotationSetWhileDisabled) {
    World w;
    SceneObject* player = w.createObject("Player");
    SceneObject* camera = w.createObject("Camera", player);
    auto* turn = player->add<PlayerRotation>();
    auto* tilt = camera->add<CameraRotation>();
    lookFrame(w, {30, 20});
    turn->setEnabled(false);
    tilt->setEnabled(false);
    player->setEulerAngles({0, 90, 0});
    camera->setLocalEulerAngles({0, 0, 0});
    lookFrame(w, {30, 20});
    EXPECT_NEAR(player->eulerAngles().y, 90, 1e-3f);
    EXPECT_NEAR(wrapped(camera->localEulerAngles().x), 0, 1e-3f);
    turn->setEnabled(true);
    tilt->setEnabled(true);
    // Going on from the yaw of 30 reached before the pause would give 35; the rotation set
    // meanwhile gives 90 + 5.
    lookFrame(w, {5, 10});
    EXPECT_NEAR(player->eulerAngles().y, 95, 1e-3f) << "takes up from the rotation it finds";
    EXPECT_NEAR(wrapped(camera->localEulerAngles().x), -10, 1e-3f);

    player->setEulerAngles({0, 180, 0}); // a level turns the player while the look runs
    lookFrame(w, {1, 0});
    EXPECT_NEAR(player->eulerAngles().y, 181, 1e-3f);
}

TEST(CameraRotation, PitchIsClampedAndRecoilComesByMessage) {
    World w;
    SceneObject* camera = w.createObject("Camera");
    SceneObject* gun = w.createObject("Gun", camera);
    auto* tilt = camera->add<CameraRotation>();
    tilt->maxPitch = 60;
    for (int i = 0; i < 10; ++i)
        lookFrame(w, {0, 10});
    EXPECT_NEAR(wrapped(camera->localEulerAngles().x), -60, 1e-3f);
    // The stored pitch itself must be clamped: 60 - 100 = -40, which is x = 40. Keeping the
    // unclamped 100 would end at 0.
    for (int i = 0; i < 10; ++i)
        lookFrame(w, {0, -10});
    EXPECT_NEAR(wrapped(camera->localEulerAngles().x), 40, 1e-3f);

    EXPECT_EQ(w.sendMessageUpwards(gun, "dorecoil", 5.0f), 1);
    lookFrame(w, {0, 0});
    const float kicked = wrapped(camera->localEulerAngles().x);
    // The kick tilts the view up from 40, by less than the full 5 even in its first frame.
    EXPECT_LT(kicked, 40);
    EXPECT_GT(kicked, 35);
    for (int i = 0; i < 120; ++i)
        lookFrame(w, {0, 0});
    EXPECT_NEAR(wrapped(camera->localEulerAngles().x), 40, 0.01f) << "recovered";

    tilt->setEnabled(false);
    w.sendMessageUpwards(gun, "dorecoil", 5.0f);
    EXPECT_NEAR(tilt->kick, 0, 1e-3f) << "a disabled camera look takes no kick";
}

} // namespace
} // namespace dh
