#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/SceneObject.h"

namespace dh {

// Faults in how a scene sets up its dinosaurs (too few organ parts, an attack without health, a walk
// without its end point). Each dinosaur behaviour reports its own once at start, as one log line;
// the tests run the same check over every shipped scene and template.
class SceneFaults {
public:
    // Every fault of the dinosaur behaviours in the tree, each as "path: Type: what".
    static std::vector<std::string> check(const SceneObject& root);
    // The fault of an attack on a dinosaur without Default_script, or empty.
    static std::string withoutHealth(const SceneObject& dino);
    // Logs one line for a component's fault; nothing for an empty one.
    static void report(const Component& c, const std::string& fault);
};

} // namespace dh
