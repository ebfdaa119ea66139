/*
 * Tests the animator by loading a small creature from JSON, stepping the world, and reading back
 * state names, clocks and the local poses of the parts. The fixture's world owns the creature and
 * the animator, and play() picks a state that the following steps advance and pose. Expected times
 * rest on the clip lengths in the creature text, so a change there moves the numbers in the tests.
 * The last test uses worlds of its own to show that bad animator data refuses the whole load.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"

namespace dh {
namespace {

// A two-legged creature: a body with head, tail and legs under it, and an animator on the root.
constexpr char creature[] = R"({"objects": [{"name": "Raptor", "components": [{"type": "Animator",
    "states": [{"name": "Idle", "length": 2, "next": "Last"}, {"name": "Last", "loop": true},
               {"name": "Walk", "length": 1, "loop": true}, {"name": "Eat", "length": 1, "loop": true},
               {"name": "Die", "length": 1.5}],
    "legs": ["LegL", "LegR"], "head": "Head", "body": "Body", "tail": "Tail"}],
  "children": [{"name": "Body", "position": [0, 1, 0], "children": [
      {"name": "Head", "position": [0, 0.5, 1]}, {"name": "Tail", "position": [0, 0, -1]},
      {"name": "LegL", "position": [-0.3, -0.5, 0]}, {"name": "LegR", "position": [0.3, -0.5, 0]}]}]}]})";

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is shared by all tests, so it is emptied here and later counts see only lines
        // from this test.
        Log::setEcho(false);
        Log::clear();
        std::string error;
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test goes on
        // with a null animator.
        ASSERT_TRUE(world.loadSceneText("creature.json", creature, &error)) << error;
        animator = world.findByName("Raptor")->get<Animator>();
        ASSERT_TRUE(animator);
    }
    void run(float seconds, float dt = 1.0f / 60) {
        // Rounding matters because 0.3f divided by 1/60 may fall just under 18, and truncation
        // would then lose a step.
        const int n = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < n; ++i)
            world.step(dt);
    }
    // The result is dereferenced unchecked, so the name must be that of a part under Body.
    SceneObject& part(const std::string& name) { return *world.findByPath("Raptor/Body/" + name); }
    SceneObject& body() { return *world.findByPath("Raptor/Body"); }

    World world;
    // Points into the world, which owns the animator, so it must not be used once Raptor is
    // destroyed.
    Animator* animator = nullptr;
};

int linesWith(const std::string& text) {
    int n = 0;
    for (const auto& l : Log::recent())
        n += l.find(text) != std::string::npos;
    return n;
}

TEST_F(AnimatorTest, IdleHandsOverToLastOnceItsClipHasPlayed) {
    EXPECT_EQ(animator->currentStateName(), "Idle");
    // 114 steps reach 1.9 s of Idle's 2 s, which is 0.95 of the clip. The 12 steps after that end
    // at 2.1 s, 0.1 s into Last.
    run(1.9f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_NEAR(animator->normalizedTime(), 0.95f, 0.01f);
    run(0.2f);
    EXPECT_EQ(animator->currentStateName(), "Last");
    // The time past the end of Idle carries into Last.
    EXPECT_NEAR(animator->stateTime(), 0.1f, 0.02f);

    // Playing Idle again starts the same hand-over again.
    animator->play("Idle");
    EXPECT_EQ(animator->currentStateName(), "Idle");
    run(2.1f);
    EXPECT_EQ(animator->currentStateName(), "Last");
}

TEST_F(AnimatorTest, PlayByNameRestartsOnlyStatesThatDoNotLoop) {
    animator->play("Walk");
    run(0.5f);
    animator->play("Walk");
    EXPECT_NEAR(animator->stateTime(), 0.5f, 0.02f) << "replaying a looping state keeps it going";

    animator->play("Die");
    run(1.0f);
    animator->play("Die");
    EXPECT_FLOAT_EQ(animator->stateTime(), 0.0f);
    // By now 5 s have passed on a 1.5 s clip, so the normalized time has to run past 1 and not
    // stop there.
    run(5.0f);
    EXPECT_EQ(animator->currentStateName(), "Die") << "a clip without a next state holds";
    EXPECT_GT(animator->normalizedTime(), 1.0f);
}

TEST_F(AnimatorTest, AnUnknownStateIsOneLogLineAndChangesNothing) {
    animator->play("Walk");
    animator->play("Run");
    animator->play("Run");
    EXPECT_EQ(animator->currentStateName(), "Walk");
    // The same unknown name was asked for twice, and only the first request may be logged.
    EXPECT_EQ(linesWith("no state 'Run'"), 1);
    EXPECT_EQ(linesWith("Raptor"), 1);
}

TEST_F(AnimatorTest, DisabledAnimatorsKeepTheirPoseAndTheirClock) {
    animator->play("Walk");
    run(0.3f);
    const Quat leg = part("LegL").localRotation();
    const float time = animator->stateTime();
    animator->setEnabled(false);
    run(1.0f);
    EXPECT_EQ(part("LegL").localRotation(), leg);
    EXPECT_FLOAT_EQ(animator->stateTime(), time);

    // A disabled animator still accepts the new state, but its clock stands still, so 3 s do not
    // use up Idle's 2 s.
    animator->play("Idle");
    run(3.0f);
    EXPECT_EQ(animator->currentStateName(), "Idle") << "no hand-over while frozen";
    animator->setEnabled(true);
    run(2.1f);
    EXPECT_EQ(animator->currentStateName(), "Last");
}

TEST_F(AnimatorTest, AnimatorsRunOnGameTimeUnlessMarkedUnscaled) {
    animator->play("Walk");
    // The steps go on while game time stands still, so any advance after this has to come from
    // unscaled time.
    world.setClockScale(0);
    run(1.0f);
    EXPECT_FLOAT_EQ(animator->stateTime(), 0.0f);
    animator->unscaledTime = true;
    run(0.5f);
    EXPECT_NEAR(animator->stateTime(), 0.5f, 0.02f);
}

float footForward(const SceneObject& leg) {
    // Turns a leg that hangs straight down and takes how far its foot goes along z, the side the
    // head is on. For a swing about x this is the sine of the angle, with a sign that tells front
    // from back.
    return (leg.localRotation() * Vec3(0, -1, 0)).z;
}

TEST_F(AnimatorTest, PosesMoveTheNamedParts) {
    // A quarter stride in: the legs are at the ends of their swing, one forward, one back.
    animator->play("Walk");
    // One whole stride of 1 s plus a quarter of the next.
    run(1.25f);
    const float swing = std::sin(glm::radians(animator->swing));
    EXPECT_NEAR(std::abs(footForward(part("LegL"))), swing, 0.02f);
    EXPECT_NEAR(footForward(part("LegL")), -footForward(part("LegR")), 0.02f);

    animator->play("Eat");
    run(1.0f);
    // Below -0.5 means that the head points more than 30 degrees under the horizontal.
    EXPECT_LT((part("Head").localRotation() * Vec3(0, 0, 1)).y, -0.5f) << "the head goes down to eat";

    animator->play("Die");
    // This is the full length of Die, so the fall is complete. The 0.99 below leaves the body
    // within about 8 degrees of lying flat, and its rest height was 1.
    run(1.5f);
    EXPECT_GT(std::abs((body().localRotation() * Vec3(0, 1, 0)).x), 0.99f) << "the body lies on its side";
    EXPECT_LT(body().localPosition().y, 0.8f);
}

TEST_F(AnimatorTest, PosesTakeBackTheirOffsetsWithoutDrift) {
    const Vec3 restBody = body().localPosition();
    animator->play("Walk");
    run(3.3f);
    // Code moves the body meanwhile; the pose keeps that move and adds no drift of its own.
    body().setLocalPosition(body().localPosition() + Vec3(2, 0, 0));
    run(0.7f);
    animator->play("Last");
    run(0.5f);
    EXPECT_NEAR(glm::length(body().localPosition() - (restBody + Vec3(2, 0, 0))), 0.0f, 1e-4f);
    // Either sign of the identity quaternion is rest, hence the absolute value.
    for (const char* name : {"LegL", "LegR", "Head", "Tail"})
        EXPECT_NEAR(std::abs(glm::dot(part(name).localRotation(), Quat(1, 0, 0, 0))), 1.0f, 1e-5f) << name;
    EXPECT_NEAR(glm::length(body().localScale() - Vec3(1)), 0.0f, 1e-5f);
}

TEST_F(AnimatorTest, FloatParametersDampTowardTheirTarget) {
    EXPECT_FLOAT_EQ(animator->getFloat("Speed"), 0.0f);
    // The last two arguments are the damping time and the time passed. The gap to the target
    // shrinks by exp(-0.5 / 0.5), so the value goes from 0 to about 0.632 and, after the same call
    // again, to about 0.865.
    animator->setFloat("Speed", 1, 0.5f, 0.5f);
    EXPECT_NEAR(animator->getFloat("Speed"), 1 - std::exp(-1.0f), 1e-5f);
    animator->setFloat("Speed", 1, 0.5f, 0.5f);
    EXPECT_NEAR(animator->getFloat("Speed"), 1 - std::exp(-2.0f), 1e-5f);
    animator->setFloat("Speed", 1, 0.5f, 0.0f);
    EXPECT_NEAR(animator->getFloat("Speed"), 1 - std::exp(-2.0f), 1e-5f) << "no time, no change";
    // A damping time of zero must be handled apart, since it cannot be divided by.
    animator->setFloat("Speed", -3, 0.0f, 0.1f);
    EXPECT_FLOAT_EQ(animator->getFloat("Speed"), -3.0f) << "no damping sets at once";

    EXPECT_FALSE(animator->getBool("Moving"));
    animator->setBool("Moving", true);
    EXPECT_TRUE(animator->getBool("Moving"));
}

TEST_F(AnimatorTest, DestroyedAnimatorsLeaveTheSystem) {
    auto* system = world.system<AnimationSystem>();
    ASSERT_EQ(system->count(), 1u);
    world.destroy(world.findByName("Raptor"));
    // The animator leaves the system only once the destruction is carried out, so frames are
    // stepped before counting.
    run(0.1f);
    EXPECT_EQ(system->count(), 0u);
}

TEST(AnimatorTemplateTest, BadStatesAndPartsRefuseTheLoad) {
    struct Case {
        const char* animator;
        // Text the error must hold; list entries are named by their index from zero.
        const char* field;
    };
    const Case cases[] = {
        {R"("states": [{"name": "Idle", "next": "Lst"}, {"name": "Last"}])",
         "states[0].next: no state 'Lst'"},
        {R"("states": [{"name": "Idle"}, {"name": "Idle"}])", "states[1].name"},
        {R"("states": [{"name": "Walk", "pose": "Moonwalk"}])", "states[0].pose: unknown pose 'Moonwalk'"},
        {R"("states": [{"name": "Walk", "length": -1}])", "states[0].length"},
        {R"("states": [{"name": "Walk"}], "entry": "Run")", "entry: no state 'Run'"},
        {R"("states": [{"name": "Walk"}], "legs": ["LegL", "LegX"])", "legs[1]: no part 'LegX'"},
        {R"("states": [{"name": "Walk"}], "head": "Skull")", "head: no part 'Skull'"},
    };
    for (const Case& c : cases) {
        // The animator sits on Body, below the root, so the error has to give the path Dino/Body.
        // LegL is the only part under it, which makes LegX and Skull unknown.
        const std::string text = std::string(R"({"objects": [{"name": "Dino", "children": [{"name": "Body",
            "components": [{"type": "Animator", )") +
                                 c.animator + R"(}],
            "children": [{"name": "LegL"}]}]}]})";
        World world;
        std::string error;
        EXPECT_FALSE(world.loadSceneText("dino.json", text, &error)) << c.animator;
        for (const char* part : {"dino.json", "Dino/Body", "Animator", c.field})
            EXPECT_NE(error.find(part), std::string::npos) << error << "\n  lacks: " << part;
    }
}

} // namespace
} // namespace dh
