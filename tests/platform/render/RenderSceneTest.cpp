/*
 * Small JSON scenes are loaded into a World, and the results are checked at both ends: what
 * RenderScene gathers from them, and what the single components work out for themselves. The
 * gathering tests cover cameras, meshes, light, sky and shadows. The others check camera
 * projection, landscape building, the life of particles and the sharing of gun meshes. Many
 * expectations are read straight after loading, so a component must be ready without a frame
 * having run; only the particle test steps the world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/World.h"
#include "platform/physics/GroundCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/GunModel.h"
#include "platform/render/Landscape.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderScene.h"

namespace dh {
namespace {

// Takes just the JSON array of objects and wraps it in the outer scene object. It demands success,
// so the tests for refused scenes call loadSceneText themselves. Loading again into the same world
// replaces the earlier scene.
void load(World& world, const std::string& objects) {
    std::string error;
    ASSERT_TRUE(world.loadSceneText("render.json", R"({"objects": )" + objects + "}", &error)) << error;
}

TEST(RenderScene, DrawsEnabledCamerasOnActiveObjectsLowestDepthFirst) {
    World world;
    load(world, R"([
        {"name": "Main", "components": [{"type": "Camera", "depth": 0}]},
        {"name": "Bullet", "components": [{"type": "Camera", "depth": 5}]},
        {"name": "Promo", "components": [{"type": "Camera", "depth": -3, "orthographic": true}]},
        {"name": "Off", "components": [{"type": "Camera", "depth": 9, "enabled": false}]},
        {"name": "Hidden", "active": false, "components": [{"type": "Camera", "depth": 7}]},
        {"name": "Second", "components": [{"type": "Camera", "depth": 0}]}])");
    RenderScene scene;
    scene.gather(world);
    std::vector<std::string> order;
    for (const Camera* c : scene.cameras)
        order.push_back(c->object()->name);
    // Off and Hidden have the depths 9 and 7 and would come last if they were let through. Main
    // and Second are equal at 0 and keep the order of the scene.
    EXPECT_EQ(order, (std::vector<std::string>{"Promo", "Main", "Second", "Bullet"}));
}

TEST(RenderScene, GathersOnlyVisibleMeshesAndSortsXrayApart) {
    World world;
    load(world, R"([
        {"name": "A", "components": [{"type": "MeshRenderer", "shape": "box"}]},
        {"name": "Skin", "components": [{"type": "MeshRenderer", "shape": "sphere", "material": {"xray": true}}]},
        {"name": "Invisible", "components": [{"type": "MeshRenderer", "shape": "box", "visible": false}]},
        {"name": "Disabled", "components": [{"type": "MeshRenderer", "shape": "box", "enabled": false}]},
        {"name": "Parent", "active": false, "children": [{"name": "Child", "components": [{"type": "MeshRenderer", "shape": "box"}]}]},
        {"name": "Empty", "components": [{"type": "MeshRenderer"}]},
        {"name": "Moved", "position": [4, 5, 6], "components": [{"type": "MeshRenderer", "shape": "cone"}]}])");
    RenderScene scene;
    scene.gather(world);
    // The two solid items are A and Moved. Skin goes to the other list, and the remaining
    // renderers are invisible, disabled, under an inactive parent or without a shape.
    ASSERT_EQ(scene.solid.size(), 2u);
    ASSERT_EQ(scene.xray.size(), 1u);
    // Index 1 relies on items following the order of the scene, with A first. Converting the
    // matrix column to Vec3 drops its w.
    EXPECT_EQ(Vec3(scene.solid[1].model[3]), Vec3(4, 5, 6));
}

TEST(RenderScene, TakesTheLightAndTheLandscapesSkyWhenNoEnvironmentIsSet) {
    World world;
    load(world, R"([
        {"name": "Sun", "euler": [90, 0, 0], "components": [{"type": "Light", "colour": [0.2, 1, 0.3, 1], "ambient": 2}]},
        {"name": "Snow", "components": [{"type": "Landscape", "kind": "snow"}]}])");
    RenderScene scene;
    scene.gather(world);
    // An unturned object faces +z, and a pitch of 90 degrees about x swings that to -y.
    EXPECT_NEAR(scene.sun.direction.y, -1.0f, 1e-5f) << "pitched 90 degrees, the sun shines straight down";
    EXPECT_EQ(scene.sun.colour, (Colour{0.2f, 1, 0.3f, 1}));
    EXPECT_FLOAT_EQ(scene.sun.ambient, 1.0f) << "ambient is a share, kept to 0..1";
    SkySettings snow;
    // The expected sky comes from the landscape's own palette, so a change to the snow colours
    // does not break this test.
    world.findByName("Snow")->get<Landscape>()->palette(snow);
    EXPECT_EQ(scene.environment.sky, snow.sky);

    // Here the landscape and the environment sit on one object, and the values set in the
    // environment must win over the landscape's palette.
    load(world, R"([
        {"name": "Snow", "components": [{"type": "Landscape", "kind": "snow"},
                                        {"type": "Environment", "sky": [0, 0, 1, 1], "fogEnd": 99}]}])");
    // The same RenderScene is filled a second time, so gathering has to replace the sky from the
    // first scene and not keep it.
    scene.gather(world);
    EXPECT_EQ(scene.environment.sky, (Colour{0, 0, 1, 1}));
    EXPECT_FLOAT_EQ(scene.environment.fogEnd, 99.0f);
}

TEST(Camera, RaysAndScreenPointsAgree) {
    World world;
    load(world, R"([{"name": "Cam", "position": [1, 2, 3], "euler": [10, 30, 0],
                     "components": [{"type": "Camera", "fov": 60}]},
                    {"name": "Ortho", "position": [0, 0, -5], "components": [{"type": "Camera", "orthographic": true, "size": 2}]}])");
    const Camera& cam = *world.findByName("Cam")->get<Camera>();
    const Vec2 screen(1280, 720);
    // Half the screen size is the middle pixel (640, 360), whose ray must run along the camera's
    // forward axis.
    const Ray centre = cam.screenPointToRay(screen * 0.5f, screen);
    EXPECT_NEAR(glm::dot(centre.direction, cam.object()->forward()), 1.0f, 1e-5f);
    // A point right and below the centre on screen lies right and below in the world.
    const Ray corner = cam.screenPointToRay({1000, 600}, screen);
    // Screen y grows downwards. The point (1000, 600) is 360 pixels right of the centre and 240
    // below it, hence a positive share along right and a negative one along up.
    EXPECT_GT(glm::dot(corner.direction, cam.object()->right()), 0.1f);
    EXPECT_LT(glm::dot(corner.direction, cam.object()->up()), -0.1f);
    // All points along a pixel's ray project back to that pixel. The distance of 25 is just one
    // sample well in front of the camera.
    const Vec3 p = corner.origin + corner.direction * 25.0f;
    const Vec3 back = cam.worldToScreen(p, screen);
    EXPECT_NEAR(back.x, 1000.0f, 0.05f);
    EXPECT_NEAR(back.y, 600.0f, 0.05f);
    EXPECT_GT(back.z, 0);
    // Behind the camera x and y do not mark a visible place, so callers have to look at the sign
    // of z first.
    EXPECT_LT(cam.worldToScreen(cam.object()->position() - cam.object()->forward(), screen).z, 0) << "behind";

    const Camera& ortho = *world.findByName("Ortho")->get<Camera>();
    // In an orthographic view the pixel moves the ray's origin, while its direction stays the
    // same. With `size` 2 the view runs from y = -2 to 2, so `size` is half the height, and the
    // top row starts at y = 2.
    const Ray top = ortho.screenPointToRay({640, 0}, screen);
    EXPECT_NEAR(top.origin.y, 2.0f, 1e-4f) << "an orthographic view is `size` high above its centre";
    EXPECT_NEAR(top.direction.z, 1.0f, 1e-5f);
}

TEST(Landscape, RefusesUnknownKindsAndBuildsEachKindItsOwnWay) {
    World world;
    std::string error;
    EXPECT_FALSE(world.loadSceneText(
        "bad.json", R"({"objects": [{"name": "L", "components": [{"type": "Landscape", "kind": "moon"}]}]})",
        &error));
    // The message has to name the bad value, so that whoever wrote the scene can find it.
    EXPECT_NE(error.find("unknown kind 'moon'"), std::string::npos) << error;

    load(world, R"([
        {"name": "G1", "components": [{"type": "Landscape", "kind": "grass", "seed": 4}]},
        {"name": "G2", "components": [{"type": "Landscape", "kind": "grass", "seed": 4}]},
        {"name": "G3", "components": [{"type": "Landscape", "kind": "grass", "seed": 5}]},
        {"name": "D", "components": [{"type": "Landscape", "kind": "desert", "seed": 4}]}])");
    // Collects both the near and the far mesh of each chunk, so a difference in either level of
    // detail counts.
    auto meshes = [&](const char* name) {
        std::vector<std::shared_ptr<const Mesh>> all;
        for (const auto& c : world.findByName(name)->get<Landscape>()->chunks()) {
            all.push_back(c.near);
            all.push_back(c.far);
        }
        return all;
    };
    // Compares contents and not pointers, because two landscapes may hold equal meshes in separate
    // objects.
    auto same = [](const std::vector<std::shared_ptr<const Mesh>>& a,
                   const std::vector<std::shared_ptr<const Mesh>>& b) {
        // The sizes must match first, since the loop indexes b by the length of a.
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i]->positions != b[i]->positions || a[i]->colours != b[i]->colours) return false;
        return true;
    };
    // Two empty lists would count as the same, so without this check the next expectation could
    // pass with nothing built.
    ASSERT_FALSE(meshes("G1").empty());
    EXPECT_TRUE(same(meshes("G1"), meshes("G2"))) << "a seed gives the same place every time";
    EXPECT_FALSE(same(meshes("G1"), meshes("G3")));
    // G1 and D share seed 4 and differ in kind alone, just as G1 and G3 differ in seed alone.
    EXPECT_FALSE(same(meshes("G1"), meshes("D")));
}

TEST(Landscape, FollowsTheGroundColliderAndKeepsClearingsFree) {
    World world;
    load(world, R"([{"name": "L", "position": [0, 0, 0], "components": [
        {"type": "GroundCollider", "size": [200, 200], "cellSize": 4, "terrain": {"amplitude": 2, "wavelength": 50, "seed": 2}},
        {"type": "Landscape", "kind": "grass", "playArea": 10, "density": 3, "clear": [[30, 0, 30]], "clearRadius": 15}]}])");
    const SceneObject& o = *world.findByName("L");
    const Landscape& l = *o.get<Landscape>();
    const GroundCollider& g = *o.get<GroundCollider>();
    // The landscape and the collider are asked separately at points spread over both sides of the
    // origin. If they disagreed, things would float above the drawn ground or sink into it.
    for (float x : {-33.0f, 0.5f, 17.25f, 61.0f})
        for (float z : {-8.0f, 3.3f, 44.0f})
            EXPECT_NEAR(l.heightAt(x, z), g.heightAt(x, z), 1e-4f);
    // Nothing stands in the clearing: near its middle every vertex is the ground's.
    for (const auto& chunk : l.chunks())
        for (const Vec3& p : chunk.near->positions) {
            // The distance is measured across the ground, ignoring height. The clearing has a
            // radius of 15, but only the inner 6 are examined, which leaves 9 units for things
            // rooted at the edge to lean inwards.
            if (glm::length(Vec2(p.x - 30, p.z - 30)) < 6.0f) {
                // Ground vertices are samples of the terrain function itself, so its exact height
                // applies here. Any vertex of a plant or stone would stand off it.
                ASSERT_NEAR(p.y, g.terrain->height(p.x, p.z), 1e-3f) << p.x << "," << p.z;
            }
        }
}

TEST(ParticleEmitter, BurstsOnActivationFallAndFade) {
    World world;
    load(world, R"([{"name": "Blood", "position": [0, 2, 0], "components": [
        {"type": "ParticleEmitter", "burst": 30, "lifetime": 1, "speed": 3, "spread": 40, "gravity": 10,
         "colour": [1, 0, 0, 1], "endColour": [1, 0, 0, 0]}]},
        {"name": "Snow", "position": [0, 20, 0], "components": [
        {"type": "ParticleEmitter", "rate": 100, "lifetime": 5, "speed": 1, "direction": [0, -1, 0], "spread": 0,
         "area": [40, 0, 40], "prewarm": true, "maxParticles": 2000}]}])");
    ParticleEmitter& blood = *world.findByName("Blood")->get<ParticleEmitter>();
    ParticleEmitter& snow = *world.findByName("Snow")->get<ParticleEmitter>();
    // The burst is already there after loading, before any step of the world.
    ASSERT_EQ(blood.particles().size(), 30u);
    for (const auto& p : blood.particles())
        EXPECT_GT(p.velocity.y, 3 * std::cos(glm::radians(40.0f)) * 0.6f - 1e-3f);
    // The stream holds 100 per second times 5 seconds, which is 500 and well under the limit of
    // 2000.
    EXPECT_NEAR(snow.particles().size(), 500u, 1u) << "prewarmed to rate x lifetime";
    // Flakes start at height 20 and fall at about 1 per second, so the oldest of a prewarmed
    // stream should be near 15. Without prewarming, none would be below 17 yet.
    float lowest = 20;
    for (const auto& p : snow.particles())
        lowest = std::min(lowest, p.position.y);
    EXPECT_LT(lowest, 17.0f) << "prewarmed flakes are already on their way down";

    // Thirty steps of 1/60 make half a second, half the lifetime of 1, so alpha is halfway from 1
    // to 0.
    for (int i = 0; i < 30; ++i)
        world.step(1.0f / 60);
    for (const auto& p : blood.particles())
        EXPECT_NEAR(blood.colourAt(p).a, 0.5f, 0.02f);
    world.setClockScale(0);
    // The position is copied, because a reference into the particle list would follow the particle
    // and make the comparison meaningless.
    const Vec3 before = blood.particles().front().position;
    world.step(1.0f / 60);
    EXPECT_EQ(blood.particles().front().position, before) << "paused game time freezes particles";
    world.setClockScale(1);
    // Together with the first 30 steps, this makes 70/60, about 1.17 seconds of game time, past
    // the lifetime of 1. The paused step adds nothing. The list must then be empty, so a burst
    // does not repeat.
    for (int i = 0; i < 40; ++i)
        world.step(1.0f / 60);
    EXPECT_TRUE(blood.particles().empty());
    // At 1.67 flakes per step the fraction has to be carried from step to step. Births cut down to
    // 1 per step would give 70 against some 117 deaths, and the count would fall to about 453,
    // outside the tolerance.
    EXPECT_NEAR(snow.particles().size(), 500u, 30u) << "the steady stream holds its number";
}

TEST(GunModel, EachKindIsItsOwnGunWithItsFlashAtTheMuzzle) {
    World world;
    std::string error;
    EXPECT_FALSE(world.loadSceneText(
        "bad.json",
        R"({"objects": [{"name": "G", "components": [{"type": "GunModel", "kind": "Bazooka"}]}]})", &error));
    EXPECT_NE(error.find("unknown kind 'Bazooka'"), std::string::npos) << error;

    // Builds the scene as text, with one gun per kind named after that kind, so the loop below can
    // find it by the same string.
    std::string objects = R"([{"name": "Flash"})";
    const char* kinds[] = {"Generic", "Shotgun", "Sniper", "Thumper", "MiniGun", "Slugger"};
    for (const char* k : kinds)
        objects += std::string(R"(, {"name": ")") + k +
                   R"(", "components": [{"type": "GunModel", "kind": ")" + k + R"("}]})";
    objects += R"(, {"name": "Held", "position": [1, 2, 3], "euler": [0, 90, 0],
                     "components": [{"type": "GunModel", "kind": "Sniper", "flash": "Flash"}]}])";
    load(world, objects);
    std::vector<std::size_t> sizes;
    for (const char* k : kinds) {
        const GunModel& g = *world.findByName(k)->get<GunModel>();
        ASSERT_TRUE(g.mesh() && !g.mesh()->empty()) << k;
        // Barrels point along local +z, so the muzzle may lie at most 0.05 behind the foremost
        // point of the mesh.
        EXPECT_GT(g.muzzle().z, g.mesh()->boundsMax().z - 0.05f)
            << k << ": the muzzle is at the barrel's end";
        // The gun's origin is where the hand holds it, so the grip reaches to negative y.
        EXPECT_LT(g.mesh()->boundsMin().y, -0.05f) << k << ": a grip hangs below the hand";
        sizes.push_back(g.mesh()->triangleCount());
    }
    std::sort(sizes.begin(), sizes.end());
    // std::unique only removes neighbours that are equal, hence the sort before it. It returns the
    // end when no two triangle counts match.
    EXPECT_EQ(std::unique(sizes.begin(), sizes.end()), sizes.end()) << "six different guns";
    const GunModel& held = *world.findByName("Held")->get<GunModel>();
    // muzzle() is in the gun's own space. It has to pass through the object's position and turn
    // before it can be compared with the flash object in the world.
    const Vec3 muzzle = held.object()->transformPoint(held.muzzle());
    EXPECT_LT(glm::length(world.findByName("Flash")->position() - muzzle), 1e-4f);
    // The gun stands at x = 1 and its +z is turned to +x, so this asks for a muzzle more than 0.5
    // in front of the hand.
    EXPECT_GT(muzzle.x, 1.5f) << "turned 90 degrees, the barrel points along +x";
}

// Guns are built once per kind and colours (while the scene loads) and share that mesh; a gun of
// other colours, or turned into another kind, gets its own.
TEST(GunModel, GunsBuiltAlikeShareOneMesh) {
    World world;
    load(world, R"([
        {"name": "A", "components": [{"type": "GunModel", "kind": "Shotgun"}]},
        {"name": "B", "active": false, "components": [{"type": "GunModel", "kind": "Shotgun"}]},
        {"name": "Gold", "components": [{"type": "GunModel", "kind": "Shotgun", "metal": [0.8, 0.7, 0.2]}]}])");
    GunModel& a = *world.findByName("A")->get<GunModel>();
    // B is inactive, so the lookup needs true. It must share the mesh all the same.
    const GunModel& b = *world.findByName("B", true)->get<GunModel>();
    const GunModel& gold = *world.findByName("Gold")->get<GunModel>();
    EXPECT_EQ(a.mesh(), b.mesh());
    EXPECT_NE(a.mesh(), gold.mesh());
    EXPECT_EQ(a.mesh()->triangleCount(), gold.mesh()->triangleCount());
    // Other colours may change the mesh object but not its form, so the triangle count and the
    // muzzle stay equal.
    EXPECT_EQ(a.muzzle(), gold.muzzle());
    // Keeps the shared mesh alive after the first gun has let go of it, so the comparisons below
    // stay meaningful.
    const auto shotgun = a.mesh();
    // Assigning the field is enough: the next call to mesh() has to notice the new kind.
    a.kind = "Sniper";
    EXPECT_NE(a.mesh(), shotgun);
    EXPECT_NE(a.mesh()->triangleCount(), shotgun->triangleCount());
    // The other gun must be untouched, so a changed gun takes a different mesh and never alters
    // the shared one.
    EXPECT_EQ(b.mesh(), shotgun);
}

TEST(BlobShadow, LiesOnTheLandscapesGroundUnderItsObjectAndTurnsWithIt) {
    World world;
    load(world, R"([
        {"name": "L", "position": [0, 10, 0], "components": [
            {"type": "GroundCollider", "terrain": {"amplitude": 3, "wavelength": 40, "seed": 1}},
            {"type": "Landscape"}]},
        {"name": "Rex", "position": [12, 30, -7], "euler": [0, 90, 0],
         "components": [{"type": "BlobShadow", "size": [2, 6], "strength": 0.5}]}])");
    RenderScene scene;
    scene.gather(world);
    ASSERT_EQ(scene.shadows.size(), 1u);
    const auto& s = scene.shadows[0];
    const Landscape& l = *world.findByName("L")->get<Landscape>();
    // heightAt does not include the landscape's own position, so its y of 10 is added here. Rex
    // floats at 30, yet his shadow lies on the ground, with up to 0.06 allowed between the two.
    EXPECT_NEAR(s.centre.y, 10 + l.heightAt(12, -7), 0.06f);
    EXPECT_NEAR(s.centre.x, 12, 1e-4f);
    // `along` and `across` are half extents: a size of 2 by 6 gives lengths of 1 and 3.
    EXPECT_NEAR(s.along.x, 3, 1e-4f) << "its length follows the heading (+x at 90 degrees)";
    EXPECT_NEAR(glm::length(s.across), 1, 1e-4f);
}

} // namespace
} // namespace dh
