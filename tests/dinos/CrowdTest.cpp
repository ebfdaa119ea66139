/*
 * Loads a generated scene of a thousand dinosaurs, runs it for two simulated seconds and replaces
 * it with an empty scene. The scene text is built as JSON from a few fixed objects plus one
 * templated entry per dinosaur, and start positions are kept so that movement can be told
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/World.h"

namespace dh::test {
namespace {

const char* const species[] = {"Raptor", "TRex", "Triceratops", "Stegosaurus", "Brachio"};

// The level's fixed objects and `count` drifting dinosaurs of every species, 12 m apart.
std::string crowd(int count) {
    std::string s = R"({"objects": [
  {"name": "Static", "tag": "Static",
   "components": [{"type": "Script_Main", "enabled": false, "Player_ref": "#p", "LevelEnd_": "#end"}]},
  {"id": "p", "name": "Player", "position": [0, 0, -1000]},
  {"id": "end", "name": "LevelEnd", "active": false},
  {"name": "DeathSound", "tag": "Dead", "components": [{"type": "AudioSource", "clip": "dino_death"}]})";
    // Lays the dinosaurs on a grid 40 wide: number 41 stands at x 12, z 12, and number 999 at x
    // 468, z 288. Each entry brings its own leading comma because the fixed objects come before
    // it.
    for (int k = 0; k < count; ++k)
        s.append(",\n  {\"template\": \"Levels/Species/")
            .append(species[k % 5])
            .append("\", \"name\": \"Dino")
            .append(std::to_string(k))
            .append("\", \"position\": [")
            .append(std::to_string(k % 40 * 12))
            .append(", 0, ")
            .append(std::to_string(k / 40 * 12))
            .append("], \"components\": [{\"type\": \"MoveScriptDino\"}]}");
    return s.append("\n]}");
}

// Far more dinosaurs than any level holds: the scene loads, every one of them walks, and the next
// scene takes them all away.
TEST(DinoCrowd, AThousandDinosaursLoadWalkAndUnload) {
    constexpr int count = 1000;
    Log::setEcho(false);
    World world;
    std::string error;
    ASSERT_TRUE(world.loadSceneText("Crowd", crowd(count), &error)) << error;
    std::vector<SceneObject*> dinos = world.findAllWithTag("Dino");
    ASSERT_EQ(dinos.size(), static_cast<std::size_t>(count));
    std::vector<Vec3> starts;
    for (const SceneObject* d : dinos)
        starts.push_back(d->position());

    for (int frame = 0; frame < 120; ++frame)
        world.step(1.0f / 60);

    for (std::size_t k = 0; k < dinos.size(); ++k) {
        const Vec3 p = dinos[k]->position();
        // Checked before the comparison below, since a NaN position differs from its start and
        // would pass as movement.
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << dinos[k]->name;
        EXPECT_NE(p, starts[k]) << dinos[k]->name << " never moved";
    }
    // The pointers in dinos belong to the old scene and must not be used past this load.
    ASSERT_TRUE(world.loadSceneText("Empty", R"({"objects": []})", &error)) << error;
    world.step(1.0f / 60);
    EXPECT_EQ(world.rootCount(), 0u);
    EXPECT_TRUE(world.findAllWithTag("Dino").empty());
}

} // namespace
} // namespace dh::test
