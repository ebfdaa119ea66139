#pragma once
#include <string>

#include "DinoWorld.h"

namespace dh::test {

// One dinosaur carrying one movement or attack behaviour, with what it walks to.
struct Rig {
    SceneObject* dino = nullptr;
    SceneObject* target = nullptr; // its end point, or the player
    Behaviour* behaviour = nullptr;
    Default_script* health = nullptr;
};

// Builds `type` on a dinosaur at `at` with 2 hit points, walking toward `targetAt` (its end point,
// or the player, who is moved there). Every behaviour gets what its scene would give it.
Rig attach(DinoWorld& w, const std::string& type, Vec3 at, Vec3 targetAt);

} // namespace dh::test
