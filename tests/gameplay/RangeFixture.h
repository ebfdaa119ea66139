#pragma once
#include <string>

#include "HuntFixture.h"
#include "Standins.h"
#include "gameplay/raycastfire.h"

namespace dh::test {

// A shooting range on top of the hunt: a gun at the origin facing +z with its shot component
// and hit indicators, and dinosaurs built like the creature pack's (a body tagged "Dino" with a
// rigid body, a zone collider, a health bar, an animator with "Die" and the dinosaur stand-ins).
struct Range : Hunt {
    SceneObject* rifle = nullptr;
    raycastfire* shot = nullptr;
    SceneObject* place = nullptr;

    Range();
    // A dinosaur `distance` ahead whose 2-unit zone box has the tag `zone`.
    SceneObject* dino(const std::string& zone, float distance = 10, const std::string& bodyTag = "Dino");
    standin::Default_script* health(SceneObject* dino) const;
    SceneObject* zoneOf(SceneObject* dino) const { return dino->findChild("Zone"); }
    int count(const std::string& name) const;
};

} // namespace dh::test
