/*
 * The list of things to draw is compared with a plain walk over the object tree after each of a
 * long run of changes to that tree. One World lives through the whole run, so every step starts
 * from what the earlier ones left behind, and their order matters. A second test fixes the order
 * of the cameras: first by depth, then by place in the tree, as objects are moved and deactivated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderScene.h"

namespace dh {
namespace {

// Objects are told apart by their x position, which is unique in the fixture.
std::vector<float> gatheredMeshes(World& world) {
    // A new RenderScene for each call means that anything carried over from an earlier gather must
    // come from the world itself.
    RenderScene scene;
    scene.gather(world);
    std::vector<float> xs;
    // Column 3 of the model matrix is its translation, so this reads the object's x position back
    // from the draw item.
    for (const DrawItem& d : scene.solid) xs.push_back(d.model[3].x);
    // Sorting takes order out of the comparison. Duplicates stay in, so an item listed twice is
    // still caught.
    std::sort(xs.begin(), xs.end());
    return xs;
}

// What a walk over the whole tree finds: enabled, visible box meshes on active objects.
std::vector<float> walkedMeshes(World& world) {
    std::vector<float> xs;
    world.visitActive([&](SceneObject& o) {
        for (MeshRenderer* r : o.getAll<MeshRenderer>())
            if (r->enabled() && r->visible && !r->shape.empty()) xs.push_back(o.position().x);
    });
    std::sort(xs.begin(), xs.end());
    return xs;
}

SceneObject* meshObject(World& world, float x, SceneObject* parent = nullptr) {
    SceneObject* o = world.createObject("M" + std::to_string(static_cast<int>(x)), parent);
    o->setPosition(Vec3(x, 0, 0));
    // The shape is set after the component has been added, so the renderer joins the world before
    // it has anything to draw.
    o->add<MeshRenderer>()->shape = "box";
    return o;
}

TEST(RenderList, FollowsObjectsJoiningLeavingAndMovingInTheTree) {
    World world;
    std::string error;
    ASSERT_TRUE(world.loadSceneText("list.json", R"({"objects": [
        {"name": "Herd", "children": [
            {"name": "A", "position": [1, 0, 0], "components": [{"type": "MeshRenderer", "shape": "box"}]},
            {"name": "B", "position": [2, 0, 0], "components": [{"type": "MeshRenderer", "shape": "box"}]}]},
        {"name": "Closed", "active": false, "children": [
            {"name": "C", "position": [3, 0, 0], "components": [{"type": "MeshRenderer", "shape": "box"}]}]},
        {"name": "D", "position": [4, 0, 0], "components": [{"type": "MeshRenderer", "shape": "box", "enabled": false}]},
        {"name": "Kept", "keepOnLoad": true, "position": [5, 0, 0], "components": [{"type": "MeshRenderer", "shape": "box"}]}
    ]})", &error)) << error;
    // Passing true lets the lookup find inactive objects too, which the steps need in order to
    // reopen Closed and change A.
    auto find = [&](const char* name) { return world.findByName(name, true); };
    std::vector<SceneObject*> crowd;
    // The expected x positions can be followed by hand. Loading gives 1, 2, 5, because C is under
    // an inactive parent and D is disabled. Closing Herd leaves 5, and reopening it restores 1, 2,
    // 5. Opening Closed adds 3, enabling D adds 4, and disabling A removes 1. Once Closed is shut
    // again with B inside, 4 and 5 remain.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"loaded", [] {}},
        {"parent deactivated", [&] { find("Herd")->setActive(false); }},
        {"parent reactivated", [&] { find("Herd")->setActive(true); }},
        {"inactive parent opened", [&] { find("Closed")->setActive(true); }},
        {"component enabled", [&] { find("D")->get<MeshRenderer>()->setEnabled(true); }},
        {"component disabled", [&] { find("A")->get<MeshRenderer>()->setEnabled(false); }},
        {"moved under an inactive parent", [&] {
             find("Closed")->setActive(false);
             find("B")->setParent(find("Closed"));
         }},
        {"enabled while inactive", [&] { find("A")->setActive(false); find("A")->get<MeshRenderer>()->setEnabled(true); }},
        {"moved back to the top", [&] { find("B")->setParent(nullptr); find("A")->setActive(true); }},
        {"added at run time", [&] { meshObject(world, 6, find("Herd")); }},
        {"added under an inactive parent", [&] { meshObject(world, 7, find("Closed")); }},
        {"object destroyed", [&] { world.destroy(find("A")); }},
        {"component destroyed", [&] { world.destroy(find("B")->get<MeshRenderer>()); }},
        {"a crowd joins", [&] {
             for (int i = 0; i < 40; ++i) crowd.push_back(meshObject(world, 100.0f + static_cast<float>(i)));
         }},
        {"most of it leaves, some by deactivation", [&] {
             // Of the 40 objects, 8 are deactivated (0, 5, 10 and so on), 8 stay as they are (1,
             // 6, 11 and so on) and 24 are destroyed, which leaves gaps throughout the crowd.
             for (std::size_t i = 0; i < crowd.size(); ++i)
                 if (i % 5 == 0) crowd[i]->setActive(false);
                 else if (i % 5 != 1) world.destroy(crowd[i]);
         }},
        {"more join after the holes", [&] {
             for (int i = 0; i < 30; ++i) meshObject(world, 200.0f + static_cast<float>(i));
         }},
        {"the deactivated come back", [&] {
             // The stride of 5 reaches exactly the objects deactivated earlier. The vector still
             // holds pointers to the destroyed ones, and these must not be followed.
             for (std::size_t i = 0; i < crowd.size(); i += 5) crowd[i]->setActive(true);
         }},
        {"a new scene; the kept object stays", [&] {
             ASSERT_TRUE(world.loadSceneText("list2.json", R"({"objects": [
                 {"name": "E", "position": [8, 0, 0], "components": [{"type": "MeshRenderer", "shape": "box"}]}]})",
                                             &error))
                 << error;
         }},
    };
    for (const auto& [what, step] : steps) {
        step();
        // A frame runs between the change and the comparison, so both lists describe the world as
        // it stands after that frame.
        world.step(1.0f / 60);
        EXPECT_EQ(gatheredMeshes(world), walkedMeshes(world)) << what;
    }
    // Comparing two lists cannot show that both are wrong in the same way, so the end is also
    // checked against fixed values: Kept at 5 and E at 8.
    EXPECT_EQ(gatheredMeshes(world), (std::vector<float>{5, 8}));
}

TEST(RenderList, CamerasOfEqualDepthGoInTreeOrderWhateverOrderTheyCameIn) {
    World world;
    SceneObject* first = world.createObject("First");
    SceneObject* main = world.createObject("Main");
    main->add<Camera>();
    // Late is created after Main but hangs under First, so a walk of the tree meets it before
    // Main. Creation order and tree order therefore give different answers.
    SceneObject* late = world.createObject("Late", first);
    late->add<Camera>();
    SceneObject* top = world.createObject("Top");
    top->add<Camera>()->depth = 2;
    SceneObject* under = world.createObject("Under", main);
    under->add<Camera>()->depth = -1;
    auto order = [&] {
        RenderScene scene;
        scene.gatherCameras(world);
        std::vector<std::string> names;
        for (const Camera* c : scene.cameras) names.push_back(c->object()->name);
        return names;
    };
    // Under has depth -1 and Top has 2. Late and Main tie, and their place in the tree decides.
    EXPECT_EQ(order(), (std::vector<std::string>{"Under", "Late", "Main", "Top"}));
    // No frame is run after the move, so the new order has to show in the very next gather.
    late->setParent(main);
    EXPECT_EQ(order(), (std::vector<std::string>{"Under", "Main", "Late", "Top"})) << "a child comes after its parent";
    main->setActive(false);
    // Late and Under are both children of Main by now, so they drop out with it.
    EXPECT_EQ(order(), (std::vector<std::string>{"Top"}));
}

} // namespace
} // namespace dh
