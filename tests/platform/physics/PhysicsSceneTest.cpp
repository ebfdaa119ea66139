/*
 * Checks physics components that come from scene text instead of being added in code. Two tests
 * only parse: one reads a valid scene back field by field, the other feeds in single faults and
 * inspects the error text. The last test loads a scene into a running world twice and compares the
 * two motions sample by sample. Parsing goes through one shared helper, whose fixed file name the
 * error checks look for.
 */
#include <gtest/gtest.h>

#include "platform/SceneLoader.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/GroundCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace dh::test {
namespace {

// Takes just the JSON array of objects and wraps it in the enclosing scene record, so each case
// can stay short. On failure it returns false and the reason is in `error`.
bool parse(const std::string& objects, SceneLoader::Scene& scene, std::string& error) {
    return SceneLoader::parseScene("physics.json", "{\"objects\": " + objects + "}", scene, &error);
}

TEST(PhysicsScene, ComponentsTakeTheirFieldsFromSceneFiles) {
    SceneLoader::Scene scene;
    std::string error;
    ASSERT_TRUE(parse(R"([
        {"name": "Ground", "components": [{"type": "GroundCollider", "layer": 8, "size": [300, 200], "cellSize": 5,
                                           "terrain": {"amplitude": 2.5, "wavelength": 70, "seed": 4}}]},
        {"name": "Dino", "components": [{"type": "RigidBody", "mass": 40, "useGravity": false, "isKinematic": false,
                                         "freezeRotationX": true, "freezeRotationZ": true, "freezePositionY": true,
                                         "velocity": [0, 0, 1]}],
         "children": [
           {"name": "Head", "tag": "Head", "components": [{"type": "SphereCollider", "radius": 0.4, "center": [0, 1, 0], "layer": 9}]},
           {"name": "Neck", "components": [{"type": "CapsuleCollider", "radius": 0.3, "height": 2, "direction": 2}]},
           {"name": "Plate", "tag": "TRex", "components": [{"type": "BoxCollider", "size": [1, 0.1, 2], "isTrigger": false}]}]},
        {"name": "Player", "components": [{"type": "CharacterController", "height": 1.8, "radius": 0.4, "center": [0, 0.9, 0],
                                           "slopeLimit": 50, "stepOffset": 0.4, "skinWidth": 0.03, "layer": 2}]}
    ])",
                      scene, error))
        << error;
    // Roots keep the order of the file: 0 is Ground, 1 is Dino, 2 is Player. The asserted parse
    // above has to succeed before they can be indexed.
    SceneObject& ground = *scene.roots[0];
    auto* g = ground.get<GroundCollider>();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->layer, 8);
    EXPECT_EQ(g->size, Vec2(300, 200));
    EXPECT_EQ(g->cellSize, 5);
    EXPECT_EQ(g->terrain->amplitude, 2.5f);
    EXPECT_EQ(g->terrain->wavelength, 70);
    EXPECT_EQ(g->terrain->seed, 4);

    SceneObject& dino = *scene.roots[1];
    auto* rb = dino.get<RigidBody>();
    ASSERT_TRUE(rb);
    EXPECT_EQ(rb->mass, 40);
    EXPECT_FALSE(rb->useGravity);
    EXPECT_TRUE(rb->freezeRotationX && rb->freezeRotationZ && rb->freezePositionY);
    // These three are absent from the scene text, so they must keep their default of false; a
    // loader that mixed up the axes would fail here.
    EXPECT_FALSE(rb->freezeRotationY || rb->freezePositionX || rb->freezePositionZ);
    EXPECT_EQ(rb->velocity, Vec3(0, 0, 1));
    auto* head = dino.findChild("Head")->get<SphereCollider>();
    EXPECT_EQ(head->radius, 0.4f);
    EXPECT_EQ(head->center, Vec3(0, 1, 0));
    EXPECT_EQ(head->layer, 9);
    EXPECT_EQ(dino.findChild("Neck")->get<CapsuleCollider>()->direction, 2);
    EXPECT_EQ(dino.findChild("Plate")->get<BoxCollider>()->size, Vec3(1, 0.1f, 2));

    auto* cc = scene.roots[2]->get<CharacterController>();
    ASSERT_TRUE(cc);
    EXPECT_EQ(cc->height, 1.8f);
    EXPECT_EQ(cc->radius, 0.4f);
    EXPECT_EQ(cc->center, Vec3(0, 0.9f, 0));
    EXPECT_EQ(cc->slopeLimit, 50);
    EXPECT_EQ(cc->stepOffset, 0.4f);
    EXPECT_EQ(cc->skinWidth, 0.03f);
    EXPECT_EQ(cc->layer, 2);
}

// Every case holds one object named Rock with one fault, so a refusal can only come from that
// fault. Besides values out of range, the last two cases cover an unknown field inside a nested
// record and an unknown component type.
TEST(PhysicsScene, BadValuesRefuseTheFileNamingObjectAndComponent) {
    struct Case {
        const char* objects;
        // A part of the message, not all of it; the file and object names are checked separately.
        const char* expected;
    };
    // Several values sit right on the limit: layer 32 is the first past 31, direction 3 the first
    // past 2, and a mass or character radius of 0 fails because those must be above 0.
    const Case cases[] = {
        {R"([{"name": "Rock", "components": [{"type": "BoxCollider", "layer": 32}]}])",
         "layer 32 is outside 0..31"},
        {R"([{"name": "Rock", "components": [{"type": "BoxCollider", "size": [1, -1, 1]}]}])",
         "size must not be negative"},
        {R"([{"name": "Rock", "components": [{"type": "SphereCollider", "radius": -1}]}])",
         "radius must not be negative"},
        {R"([{"name": "Rock", "components": [{"type": "CapsuleCollider", "direction": 3}]}])",
         "direction must be"},
        {R"([{"name": "Rock", "components": [{"type": "RigidBody", "mass": 0}]}])", "mass must be above 0"},
        {R"([{"name": "Rock", "components": [{"type": "CharacterController", "radius": 0}]}])",
         "radius must be above 0"},
        {R"([{"name": "Rock", "components": [{"type": "GroundCollider", "cellSize": 0.1, "terrain": {"amplitude": 1}}]}])",
         "cellSize too small"},
        {R"([{"name": "Rock", "components": [{"type": "GroundCollider", "terrain": {"height": 1}}]}])",
         "unknown record field 'height'"},
        {R"([{"name": "Rock", "components": [{"type": "CylinderCollider"}]}])", "CylinderCollider"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objects);
        SceneLoader::Scene scene;
        // Fresh for each case, so text left by an earlier failure cannot satisfy the searches
        // below.
        std::string error;
        EXPECT_FALSE(parse(c.objects, scene, error));
        EXPECT_NE(error.find("physics.json"), std::string::npos) << error;
        EXPECT_NE(error.find("Rock"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

// The pairs touching when a scene loads get their collision algorithms then; the bodies must then
// move exactly as they do when their pairs are first met in a step.
TEST(PhysicsScene, BodiesTouchingAtLoadMoveAsTheyDoWhenSwitchedOnLater) {
    // Runs the same scene from load for 90 steps and returns the positions of both bodies. The
    // crate's bottom starts at 0.45 - 0.5 = -0.05, just inside the ground, and the ball's bottom
    // at 1.35 - 0.5 = 0.85, below the crate's top at 0.95, so both pairs already touch at load.
    auto run = [](bool activeAtLoad) {
        World w;
        std::string error;
        const std::string active = activeAtLoad ? "true" : "false";
        const std::string text = R"({"objects": [
            {"name": "Ground", "components": [{"type": "GroundCollider", "size": [60, 60]}]},
            {"name": "Crates", "active": )" + active + R"(, "children": [
              {"name": "A", "position": [0.3, 0.45, 0.2], "components": [{"type": "RigidBody", "mass": 2},
                                                                       {"type": "BoxCollider", "size": [1, 1, 1]}]},
              {"name": "B", "position": [0.1, 1.35, 0.4], "components": [{"type": "RigidBody", "mass": 1},
                                                                       {"type": "SphereCollider", "radius": 0.5}]}]}]})";
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a lambda that
        // returns a value.
        EXPECT_TRUE(w.loadSceneText("crates", text, &error)) << error;
        // Matters for the run that loaded the crates inactive. It comes before the first step, so
        // both runs simulate the same 90 steps from the same poses.
        w.findByName("Crates", true)->setActive(true);
        std::vector<Vec3> path;
        for (int i = 0; i < 90; ++i) {
            w.step(1.0f / 60);
            // Two samples per step, A then B: even indices are the crate, odd ones the ball, 180
            // in all.
            for (const char* name : {"A", "B"}) path.push_back(w.findByName(name)->position());
        }
        return path;
    };
    const std::vector<Vec3> switchedOn = run(false);
    const std::vector<Vec3> loaded = run(true);
    ASSERT_EQ(loaded.size(), switchedOn.size());
    // Index 1 is the ball after the first step and the last sample is the ball after step 90. If
    // nothing moved, the comparison below would pass without proving anything.
    EXPECT_NE(loaded[1], loaded.back()) << "the ball rolls off the crate";
    // Compared exactly, without a tolerance, since the motion must be identical. It stops at the
    // first difference, because later samples would differ as a consequence; sample 7, for
    // example, is the ball after the fourth step.
    for (std::size_t i = 0; i < loaded.size(); ++i) ASSERT_EQ(loaded[i], switchedOn[i]) << "sample " << i;
}

} // namespace
} // namespace dh::test
