#pragma once
#include <string>

#include "platform/Registry.h"

namespace dh {

// One authored state of an animator: a clip of `length` seconds that either loops or, once it has
// played, hands over to the state `next` (none: it holds its last pose). `pose` names the
// procedural motion; empty means the pose of the state's own name, or a still pose.
struct AnimatorState {
    std::string name;
    float length = 1;
    bool loop = false;
    std::string next;
    std::string pose;

    static void reflect(RecordFields<AnimatorState>& f);
};

} // namespace dh
