#pragma once
#include <cstdint>

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"

namespace dh {

// Counts openings of the gun screen and shows a popup every `Times_pop` of them.
class Guns_pop : public Behaviour {
public:
    Ref<SceneObject> PopUp_me;
    std::int32_t Times_pop = 0;

    void onActivate() override;
};

} // namespace dh
