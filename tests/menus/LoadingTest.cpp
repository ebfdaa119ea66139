/*
 * Steps the loading screen and the launch step frame by frame and checks their timing against
 * exact frame counts. Random choices come from the world's seed, so each run repeats exactly. The
 * tests here build their own worlds instead of calling load(), because the seed or the scene text
 * has to be supplied at that point.
 */
#include <map>

#include "MenuFixture.h"
#include "menus/AutoLoadMenuScene.h"
#include "menus/Loading_Scripts.h"
#include "platform/ui/Image.h"

namespace dh::test {
namespace {

using LoadingTest = MenuFixture;

TEST_F(LoadingTest, TheBarShowsNinetyNineBeforeItFillsFreezesDuringThePauseThenLoadsTheLevel) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        world = std::make_unique<World>();
        world->setPrefs(store.get());
        // The seed must be set before the scene loads, so that whatever the scene draws at start
        // already depends on it.
        world->seed(seed);
        std::string error;
        ASSERT_TRUE(world->loadSceneNow("Loading", &error)) << error;
        auto* loader = world->findFirst<Loading_Scripts>();
        ASSERT_TRUE(loader);
        EXPECT_EQ(loader->Loadbar->get<Image>()->fillAmount(), 0.0f);
        int filled = 0, paused = 0, frames = 0;
        float last = 0;
        std::string before = "0%";
        // The bound ends the test with a failure, not a hang, if the level never loads.
        while (frames < 1000) {
            world->step(kDt);
            ++frames;
            // The frame that fills the bar ends in the level; the screen is gone after it.
            if (world->sceneName() != "Loading") break;
            EXPECT_FALSE(text("Canvas/FactBox/Fact").empty());
            // Looked up again each frame after the scene check, since the loader goes away with
            // its scene.
            const float fill = world->findFirst<Loading_Scripts>()->Loadbar->get<Image>()->fillAmount();
            const std::string label = text("Canvas/Percent");
            // A frame counts as filling when the bar grew and as paused when it stood still, so
            // the test needs no knowledge of where the pause falls.
            if (fill > last) {
                ++filled;
                if (filled == 142) {
                    // 0.994 after 142 frames is 0.007 a frame, so the next one reaches 1.001 and
                    // fills the bar.
                    EXPECT_NEAR(fill, 0.994f, 1e-4f);
                    EXPECT_EQ(label, "99%") << "the readout never rounds up";
                }
            } else {
                ++paused;
                EXPECT_EQ(label, before) << "the percentage holds during the pause";
            }
            before = label;
            last = fill;
        }
        EXPECT_EQ(world->sceneName(), "GamePlay") << "seed " << seed;
        // The last filling frame leaves the loop before it is counted, hence the added one; frames
        // is raised before the break and already includes it.
        EXPECT_EQ(filled + 1, 143) << "the 143rd filling frame loads the level; seed " << seed;
        EXPECT_EQ(paused, 120) << "two seconds of pause, seed " << seed;
        EXPECT_EQ(frames, 143 + 120) << "seed " << seed;
    }
}

TEST_F(LoadingTest, TheFactIsOneOfTheScenesEachEquallyLikely) {
    std::map<std::string, int> seen;
    // The seeds are fixed, so the counts are the same on every run. With exactly ten facts the
    // average would be 40 each, well clear of the limit of 10.
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        world = std::make_unique<World>();
        world->setPrefs(store.get());
        world->seed(seed);
        ASSERT_TRUE(world->loadSceneNow("Loading", nullptr));
        world->step(kDt);
        ++seen[text("Canvas/FactBox/Fact")];
    }
    const auto& facts = world->findFirst<Loading_Scripts>()->Facts;
    EXPECT_GE(facts.size(), 10u);
    EXPECT_EQ(seen.size(), facts.size()) << "every fact comes up";
    for (const auto& [fact, n] : seen) EXPECT_GT(n, 10) << fact;
}

TEST_F(LoadingTest, TheLaunchStepOpensTheMenuAfterTwoSecondsOfGameTime) {
    world = std::make_unique<World>();
    world->setPrefs(store.get());
    std::string error;
    // A scene with only the launch step in it, so nothing else can open the menu first.
    ASSERT_TRUE(world->loadSceneText("launch", R"({"objects": [{"template": "Start/AutoLoad"}]})", &error)) << error;
    world->setClockScale(0);
    run(600);
    EXPECT_EQ(world->sceneName(), "launch") << "a paused clock holds it";
    world->setClockScale(1);
    // 119 frames are just short of two seconds and the two after them go just past. The 600 paused
    // frames must not have counted.
    run(119);
    EXPECT_EQ(world->sceneName(), "launch");
    run(2);
    EXPECT_EQ(world->sceneName(), "MainMenu");
}

} // namespace
} // namespace dh::test
