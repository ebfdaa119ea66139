#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/PrefsStore.h"
#include "platform/World.h"

namespace dh::test {

// A world on a store in memory that loads the game's real scenes, with helpers to step it and to
// look at what the menu shows.
class MenuFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override;
    // Loads a scene now; fails the test on error.
    void load(const std::string& scene);
    // A second launch of the game on the same store.
    void relaunch(const std::string& scene);
    void run(int frames);
    void runSeconds(float seconds);
    SceneObject* at(const std::string& path) const;
    bool shown(const std::string& path) const;
    // The menu screen that is up, by its index in UI_ScreensAll; -1 for none, -2 for several.
    int screen() const;
    std::string text(const std::string& path) const;
    int count(const std::string& kind) const;
    std::vector<std::string> urls() const;
    std::int32_t key(const std::string& name) const { return store->getInt(name); }
    // Calls an operation of the menu controller as its button would.
    void menu(const std::string& op);
    // Presses the gun button at this catalogue position.
    void pressGun(int position);

    std::unique_ptr<PrefsStore> store;
    std::unique_ptr<World> world;
};

} // namespace dh::test
