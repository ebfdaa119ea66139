/*
 * Follows a dinosaur's health from its hit points to its removal, and the points where that meets
 * the other behaviours. Most tests build a dinosaur, set Health_ directly, step the world by a
 * known number of frames and read the bar, the animator state, the kill count or the rigid body.
 * Others check the X-ray view of the organs, the level-specific deaths, and how attack behaviours
 * act while their dinosaur is dying. Timings rest on frames of 1/60 s, with margins on both sides
 * of the two-second delays.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DinoWorld.h"
#include "Setups.h"
#include "dinos/AttackScript.h"
#include "dinos/Attack_Player.h"
#include "dinos/DestroyDino.h"
#include "dinos/MoveScriptDino.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"

namespace dh::test {
namespace {

TEST(DinoHealth, BarFillIsHalfTheHitPointsAndDeathComesOnceAtZeroOrBelow) {
    struct Row {
        int hp;
        float fill;
        bool dies;
    };
    // The fill is hit points divided by two and held at 0 from below: 1 gives 0.5, and -1 gives 0
    // rather than -0.5. Each row gets a new world, so no death carries over to the next.
    for (Row row : {Row{2, 1.0f, false}, Row{1, 0.5f, false}, Row{0, 0.0f, true}, Row{-1, 0.0f, true}}) {
        SCOPED_TRACE(row.hp);
        DinoWorld w;
        SceneObject* d = w.dino("Dino", {5, 0, 5});
        Default_script* h = w.health(d, row.hp);
        w.step();
        EXPECT_FLOAT_EQ(DinoWorld::fill(d->findChild("Bar/Fill")), row.fill);
        EXPECT_EQ(h->once, row.dies);
        EXPECT_EQ(DinoWorld::state(d), row.dies ? "Die" : "Idle");
        EXPECT_EQ(d->findChild("Bar")->activeSelf(), !row.dies) << "the bar goes with the \"Die\" state";
    }
}

TEST(DinoHealth, DeathStopsTheDriftFreezesTheBodyCountsOnceAndRemovesTheDinoAfterTwoSeconds) {
    DinoWorld w;
    SceneObject* d = w.dino("Dino", {5, 0, 5});
    Default_script* h = w.health(d, 1);
    auto* drift = d->add<MoveScriptDino>();
    // One frame with a hit point left, so that the drift is running before death has to stop it.
    w.step();
    h->Health_ = 0;
    w.step();
    EXPECT_FALSE(drift->enabled());
    auto* body = d->get<RigidBody>();
    EXPECT_TRUE(body->freezePositionX && body->freezePositionY && body->freezePositionZ);
    EXPECT_TRUE(body->freezeRotationX && body->freezeRotationY && body->freezeRotationZ);
    w.step();
    EXPECT_EQ(w.kills(), 1) << "counted at once";
    EXPECT_EQ(w.deathSounds(), 1);
    // The reference turns false once the object is destroyed, while the raw pointer d would dangle
    // and could not be tested.
    Ref<SceneObject> alive(d);
    h->Health_ = -3; // later changes only move the bar
    // With the two frames already run since Health_ became 0, this makes 112 frames, or 1.87 s, so
    // the body is still there. The 12 frames that follow bring it to 124, or 2.07 s, past the
    // delay.
    w.step(110);
    EXPECT_TRUE(alive);
    w.step(12);
    EXPECT_FALSE(alive) << "removed 2 seconds after DestroyDino starts";
    EXPECT_EQ(w.kills(), 1);
}

// One shotgun blast into one head sends a DestroyDino per bullet, and a kill shot's dinosaur can
// still lose its last hit points to another ray: it dies once and counts once either way.
TEST(DinoHealth, ADyingDinosaurIsNeverCountedTwice) {
    // The three orders in which the causes of death can meet: five DestroyDino on one body, hit
    // points lost in the same frame as the bullet, and a bullet arriving a frame after the hit
    // points ran out.
    enum class Second { MoreBullets, HitPointsAfterBullet, BulletAfterHitPoints };
    for (Second second : {Second::MoreBullets, Second::HitPointsAfterBullet, Second::BulletAfterHitPoints}) {
        SCOPED_TRACE(static_cast<int>(second));
        DinoWorld w;
        SceneObject* d = w.dino("Dino", {5, 0, 5});
        Default_script* h = w.health(d, 1);
        w.step();
        if (second == Second::BulletAfterHitPoints) {
            h->Health_ = 0;
            w.step();
            d->addByTypeName("DestroyDino");
        } else {
            d->addByTypeName("DestroyDino");
            if (second == Second::MoreBullets)
                for (int k = 0; k < 4; ++k)
                    d->addByTypeName("DestroyDino");
            else
                h->Health_ = 0;
        }
        w.step(3);
        EXPECT_EQ(w.kills(), 1);
        EXPECT_EQ(w.deathSounds(), 1);
        // Surplus components must not stay on the body either, as each one left could run the
        // removal and the count again.
        EXPECT_EQ(d->getAll<DestroyDino>().size(), 1u);
    }
}

TEST(DinoHealth, XRayShowsTheSameOneOrganAllLifeAndNormalViewHidesThemAllInPlace) {
    DinoWorld w;
    SceneObject* d = w.dino("Dino", {5, 0, 5});
    Default_script* h = w.health(d, 2);
    w.step();
    // Read after the first step, when the choice has been made; the range is asserted because the
    // tests below rely on it being one of the three organs.
    const int chosen = h->i;
    ASSERT_GE(chosen, 0);
    ASSERT_LE(chosen, 2);
    auto* bodyRenderer = d->findChild("Body")->get<MeshRenderer>();
    // Switching the view three times shows that the organ is not chosen again on a later switch.
    for (int round = 0; round < 3; ++round) {
        w.setXRay(true);
        w.step();
        for (int k = 0; k < 3; ++k) {
            SceneObject* organ = h->Special_parts[k].get();
            // In X-ray view the two other organs are switched off as objects. In normal view all
            // three are active and only their renderers are off, so they can still be hit.
            EXPECT_EQ(organ->activeSelf(), k == chosen);
            EXPECT_TRUE(organ->get<MeshRenderer>()->enabled());
        }
        EXPECT_TRUE(bodyRenderer->material.xray);
        w.setXRay(false);
        w.step();
        for (int k = 0; k < 3; ++k) {
            SceneObject* organ = h->Special_parts[k].get();
            EXPECT_TRUE(organ->activeSelf()) << "there for hits";
            EXPECT_FALSE(organ->get<MeshRenderer>()->enabled()) << "but not drawn";
        }
        EXPECT_FALSE(bodyRenderer->material.xray);
        EXPECT_EQ(h->i, chosen);
    }
}

TEST(DinoHealth, TheOrganChoiceCoversAllThree) {
    bool seen[3] = {false, false, false};
    DinoWorld w;
    // With an even choice among three, the odds that 60 dinosaurs leave one organ out are about
    // one in twelve billion, so a failure here points at the choice and not at chance.
    for (int k = 0; k < 60; ++k)
        w.health(w.dino("Dino" + std::to_string(k), {0, 0, 50.0f + k}), 2);
    w.step();
    for (Default_script* h : w.world.findAll<Default_script>())
        seen[h->i] = true;
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

// Default_script tests Health_ <= 0; AttackScript and Attack_Player only stop at exactly 0.
TEST(DinoHealth, HitPointsBelowZeroAreDeadForTheHealthButAliveForTheAttacks) {
    for (const char* type : {"AttackScript", "Attack_Player"}) {
        SCOPED_TRACE(type);
        DinoWorld w;
        Rig s = attach(w, type, {0, 0, 40}, {0, 0, 80});
        s.health->Health_ = -1;
        w.step();
        EXPECT_TRUE(s.health->once) << "dead for its health";
        // Taken after the frame in which the health has already declared death, so the distance
        // measured below was walked entirely by a dead dinosaur.
        const Vec3 before = s.dino->position();
        w.step();
        EXPECT_GT(glm::distance(before, s.dino->position()), 0) << "still acting";
        EXPECT_TRUE(s.behaviour->enabled());
    }
}

// The dying body is frozen, but these two set its position directly until it is removed.
TEST(DinoHealth, ADeadDinosaurStillWalksAndCanFailTheLevelUntilItIsRemoved) {
    for (const char* type : {"ComeAndAttackScript", "Attacklev5script"}) {
        SCOPED_TRACE(type);
        DinoWorld w;
        Rig s = attach(w, type, {0, 0, 12}, {0, 0, 0});
        w.player->setPosition({0, 0, 0});
        w.step();
        s.health->Health_ = 0;
        Ref<SceneObject> alive(s.dino);
        bool failed = false;
        // 118 frames are 1.97 s, just inside the two-second delay, so a failure seen in this loop
        // happened while the dinosaur was dying. The 6 frames after it reach 2.07 s and cover the
        // removal.
        for (int f = 0; f < 118; ++f) {
            w.step();
            failed = failed || w.failed();
        }
        EXPECT_TRUE(failed) << "failed while dying";
        EXPECT_TRUE(alive);
        w.step(6);
        EXPECT_FALSE(alive);
    }
}

TEST(DinoHealth, Lev6DinosaurFallsUnderGravityAndSlidesAlongXButNotZ) {
    DinoWorld w;
    SceneObject* d = w.dino("Dino", {0, 10, 30});
    Default_script* h = w.health(d, 0);
    // Set before the first step, because with 0 hit points that very frame handles the death. The
    // ordinary death freezes all six axes; this one freezes only z and turns on the gravity that
    // dino() had switched off.
    h->Lev6 = true;
    w.step();
    auto* body = d->get<RigidBody>();
    EXPECT_TRUE(body->useGravity);
    EXPECT_TRUE(body->freezePositionZ);
    EXPECT_FALSE(body->freezePositionX || body->freezePositionY);
    EXPECT_FALSE(body->freezeRotationX || body->freezeRotationY || body->freezeRotationZ);
    // Equal speeds along x and z, so only the freeze can explain the different results. In the 30
    // frames below, half a second, x should gain about 1 unit and z must stay exactly at 30.
    body->velocity = {2, 0, 2};
    w.step(30);
    EXPECT_LT(d->position().y, 9.0f);
    EXPECT_GT(d->position().x, 0.5f);
    EXPECT_FLOAT_EQ(d->position().z, 30.0f);
}

TEST(DinoHealth, Lev2StartsThePlayersForwardWalkTwoSecondsAfterDeath) {
    DinoWorld w;
    SceneObject* d = w.dino("Dino", {0, 0, 30});
    Default_script* h = w.health(d, 0);
    h->Lev2 = true;
    Component* walk = w.player->getByTypeName("playercontroller");
    ASSERT_NE(walk, nullptr);
    // Reads the flag through the type description, as DinoWorld::kills() does; this works although
    // the component is disabled in the level.
    const auto walking = [&] { return walk->type()->field("PlayerInput_Val")->write(*walk).get<bool>(); };
    // 119 frames are 1.98 s, just short of the delay, and the 3 that follow make 2.03 s.
    w.step(119);
    EXPECT_FALSE(walking());
    w.step(3);
    EXPECT_TRUE(walking());
}

TEST(DinoHealth, AttackPlayerWithinReachHidesItsBarAndFails) {
    DinoWorld w;
    Rig s = attach(w, "Attack_Player", {0, 0, 3}, {0, 0, 0});
    // Holding the dinosaur at its distance of 3 shows that the failure comes from reach alone and
    // not from walking closer. The cast relies on attach() having created the component by this
    // type name.
    static_cast<Attack_Player*>(s.behaviour)->stop = true;
    w.step();
    EXPECT_EQ(s.dino->position(), Vec3(0, 0, 3)) << "stop holds it";
    EXPECT_TRUE(w.failed());
    EXPECT_FALSE(s.dino->findChild("Bar")->activeSelf());
}

} // namespace
} // namespace dh::test
