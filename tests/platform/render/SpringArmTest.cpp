#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/World.h"
#include "platform/physics/CapsuleQuery.h"
#include "platform/render/Landscape.h"
#include "platform/render/SpringArm.h"

namespace dh {
namespace {

void loadArmScene(World& world, const std::string& objects) {
    std::string error;
    ASSERT_TRUE(world.loadSceneText("arm.json", R"({"objects": )" + objects + "}", &error)) << error;
}

// The top of some tree of the place: straight down from high above, the first tree met.
std::optional<Vec3> treeTop(const Landscape& place, float x0, float z0) {
    for (float x = x0; x < x0 + 200; x += 1.5f)
        for (float z = z0; z < z0 + 200; z += 1.5f) {
            const Vec3 from(x, 40, z), to(x, -10, z);
            if (const auto t = place.treeOnSegment(from, to)) return from + (to - from) * *t;
        }
    return std::nullopt;
}

// The trees a sight line meets are the drawn ones, at the places drawn; a place not drawn yet (a
// headless run never draws) meets nothing.
TEST(Landscape, SightLinesMeetTheTreesWhereTheyAreDrawn) {
    for (const char* kind : {"grass", "snow", "desert"}) {
        SCOPED_TRACE(kind);
        World world;
        loadArmScene(world, std::string(R"([{"name": "Place", "position": [3, 1, -2], "components": [{"type": "Landscape", "kind": ")") +
                                kind + R"(", "seed": 4}]}])");
        const Landscape& place = *world.findByName("Place")->get<Landscape>();
        EXPECT_FALSE(treeTop(place, -240, -240)) << "met before it was drawn";
        const auto& chunks = place.chunks();
        for (float x0 : {-240.0f, 40.0f}) {
            const auto top = treeTop(place, x0, x0);
            ASSERT_TRUE(top);
            const Vec3 local = *top - Vec3(3, 1, -2);
            float nearest = 1e9f;
            for (const auto& chunk : chunks) {
                const Mesh& m = *chunk.near;
                for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
                    const Vec3 tri[3] = {m.positions[m.indices[i]], m.positions[m.indices[i + 1]],
                                         m.positions[m.indices[i + 2]]};
                    if (glm::distance(tri[0], local) > 12) continue;
                    Vec3 onSegment, onTriangle;
                    nearest = std::min(nearest, CapsuleQuery::segmentTriangle(local, local, tri, onSegment, onTriangle));
                }
            }
            EXPECT_LT(nearest, 1e-3f) << "no drawn face where the tree was met";
            EXPECT_GT(top->y, 3.0f) << "met the top of a tree, not the ground";
        }
    }
}

// The arm draws its camera in to `margin` short of what lies between it and its parent, and leaves
// it where it is otherwise; the parent never moves.
TEST(SpringArm, DrawsTheCameraInShortOfWhatBlocksAndOnlyThen) {
    struct Row {
        const char* name;
        const char* blocker; // objects beside the bullet
        float expectedBehind;  // metres from the bullet to the camera after a frame
    };
    const Row rows[] = {
        {"nothing in the way", "", 4.0f},
        {"a wall", R"(, {"name": "Wall", "position": [0, 0, -2], "components": [{"type": "BoxCollider", "size": [4, 4, 0.2]}]})",
         1.9f - 0.25f},
        {"a wall on a layer left out", R"(, {"name": "Wall", "position": [0, 0, -2], "components": [{"type": "BoxCollider", "layer": 1, "size": [4, 4, 0.2]}]})",
         4.0f},
        {"a wall behind the camera", R"(, {"name": "Wall", "position": [0, 0, -5], "components": [{"type": "BoxCollider", "size": [4, 4, 0.2]}]})",
         4.0f},
        {"a wall at the bullet", R"(, {"name": "Wall", "position": [0, 0, -0.2], "components": [{"type": "BoxCollider", "size": [4, 4, 0.2]}]})",
         0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        World world;
        loadArmScene(world, std::string(R"([{"name": "Bullet", "children": [{"name": "Cam", "position": [0, 0, -4],
                                     "components": [{"type": "SpringArm", "mask": -3}]}]})") +
                        row.blocker + "]");
        SceneObject* bullet = world.findByName("Bullet");
        SceneObject* cam = world.findByName("Cam");
        world.step(1.0f / 60);
        EXPECT_EQ(bullet->position(), Vec3(0));
        EXPECT_NEAR(cam->position().z, -row.expectedBehind, 1e-3f);
        EXPECT_NEAR(cam->position().x, 0, 1e-5f);
    }
}

// A tree on the line: the camera stops just outside it, with no tree left between it and the bullet.
TEST(SpringArm, KeepsTheCameraOutOfATree) {
    World world;
    loadArmScene(world, R"([{"name": "Place", "components": [{"type": "Landscape", "kind": "snow", "seed": 9}]},
                    {"name": "Bullet", "children": [{"name": "Cam", "components": [{"type": "SpringArm"}]}]}])");
    const Landscape& place = *world.findByName("Place")->get<Landscape>();
    place.chunks(); // as its first picture does
    const auto top = treeTop(place, 40, 40);
    ASSERT_TRUE(top);
    SceneObject* bullet = world.findByName("Bullet");
    SceneObject* cam = world.findByName("Cam");
    bullet->setPosition(*top + Vec3(0, 3, 0));
    cam->setPosition(*top - Vec3(0, 0.5f, 0)); // inside the tree, under its top
    world.step(1.0f / 60);
    EXPECT_EQ(bullet->position(), *top + Vec3(0, 3, 0));
    EXPECT_NEAR(cam->position().y, top->y + 0.25f, 1e-3f);
    EXPECT_FALSE(place.treeOnSegment(bullet->position(), cam->position()));
}

} // namespace
} // namespace dh
