/*
 * Builds very wide, very deep and many-rooted scenes and counts behaviour callbacks to see that
 * objects run, pause, resume and vanish as a whole. Each test steps the world through frame() and
 * compares the ticks of that one step with the number of live, active objects.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Behaviour.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace dh::test {
namespace {

class CountingTicker : public Behaviour {
public:
    // One counter is shared by all instances, so a frame's increase is the number that ran. It
    // outlives the world, hence the reset in SetUp.
    static inline long ticks = 0;
    void onFrame() override { ++ticks; }
};
DH_REGISTER(CountingTicker) {}

// Scenes far larger or deeper than any level: they build, step, switch off and on and go away
// without running out of stack, and unloading many roots takes one pass.
class PathologicalSceneTest : public ::testing::Test {
protected:
    void SetUp() override { CountingTicker::ticks = 0; }
    // Steps one frame; returns the ticks it ran.
    long frame() {
        const long before = CountingTicker::ticks;
        world.step(1.0f / 60);
        return CountingTicker::ticks - before;
    }
    World world;
};

TEST_F(PathologicalSceneTest, AHundredThousandChildrenOfOneParent) {
    constexpr int count = 100000;
    SceneObject* parent = world.createObject("Parent");
    for (int i = 0; i < count; ++i)
        world.createObject("C", parent)->add<CountingTicker>();
    // The count of the first step after building is left unchecked; from the second on, each
    // object must tick exactly once.
    frame();
    EXPECT_EQ(frame(), count);
    parent->setActive(false);
    EXPECT_EQ(frame(), 0);
    parent->setActive(true);
    EXPECT_EQ(frame(), count);
    // Taken before the destroy, because the raw pointers may not be used afterwards; the Ref can
    // still be asked whether its object is gone.
    const Ref<SceneObject> last(parent->child(count - 1));
    world.destroy(parent);
    frame();
    EXPECT_TRUE(last.gone());
    EXPECT_EQ(frame(), 0);
}

TEST_F(PathologicalSceneTest, AHierarchyTenThousandDeep) {
    constexpr int depth = 10000;
    SceneObject* root = world.createObject("Root");
    SceneObject* o = root;
    for (int i = 0; i < depth; ++i) {
        o = world.createObject(std::string("L").append(std::to_string(i)), o);
        // Each level sits one unit above its parent, so the deepest world height equals the depth,
        // 10000, which a float holds exactly.
        o->setLocalPosition({0, 1, 0});
        o->add<CountingTicker>();
    }
    frame();
    EXPECT_EQ(frame(), depth);
    EXPECT_FLOAT_EQ(o->position().y, static_cast<float>(depth));
    EXPECT_EQ(world.findByName("L9999"), o);
    root->setActive(false);
    EXPECT_EQ(frame(), 0);
    root->setActive(true);
    EXPECT_EQ(frame(), depth);
    const Ref<SceneObject> deepest(o);
    world.destroy(root);
    frame();
    EXPECT_TRUE(deepest.gone());
}

TEST_F(PathologicalSceneTest, ASceneOfAHundredThousandRootsUnloads) {
    constexpr int count = 100000;
    for (int i = 0; i < count; ++i)
        world.createObject("R")->add<CountingTicker>();
    frame();
    EXPECT_EQ(frame(), count);
    std::string error;
    // Loading a scene without objects must empty the world at once: the root count is checked
    // before another step runs.
    ASSERT_TRUE(world.loadSceneText("Empty", R"({"objects": []})", &error)) << error;
    EXPECT_EQ(world.rootCount(), 0u);
    EXPECT_EQ(frame(), 0);
}

} // namespace
} // namespace dh::test
