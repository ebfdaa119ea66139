#pragma once
#include <string>

#include "dinos/Default_script.h"
#include "platform/World.h"

namespace dh::test {

// A small level for the dinosaur behaviours: the controller (disabled, as in "GamePlay") on the
// object tagged "Static", the player at the origin, the level-failed overlay (off) and the object
// tagged "Dead" with the death sound. Dinosaurs are built in code with an animator, a rigid body
// without gravity, three organ parts, a body renderer and a health bar.
class DinoWorld {
public:
    static constexpr float frame = 1.0f / 60;

    DinoWorld();

    World world;
    SceneObject* player = nullptr;
    SceneObject* levelEnd = nullptr;
    Component* controller = nullptr;

    // A bare dinosaur body tagged "Dino".
    SceneObject* dino(const std::string& name, Vec3 at);
    // Its health, wired to its parts and bar.
    Default_script* health(SceneObject* dino, std::int32_t hp);
    // A plain object (an end point, a target).
    SceneObject* marker(const std::string& name, Vec3 at);
    // A fill image at full.
    SceneObject* bar(const std::string& name);

    void step(int frames = 1);
    // Sets or clears the controller's I_Am_Bullet.
    void launchBullet();
    void landBullet();
    void setXRay(bool on);
    int kills() const;
    // Whether the level-failed overlay is on; clearFail turns it off again to see a repeat.
    bool failed() const { return levelEnd->activeSelf(); }
    void clearFail() { levelEnd->setActive(false); }
    int deathSounds() const;

    static std::string state(const SceneObject* dino);
    static void play(SceneObject* dino, const std::string& state);
    static float fill(const SceneObject* image);
    static void setFill(SceneObject* image, float amount);

private:
    SceneObject* bullet_ = nullptr;
};

} // namespace dh::test
