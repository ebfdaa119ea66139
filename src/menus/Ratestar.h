#pragma once
#include <cstdint>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"

namespace dh {

// A star button of the rate popup: lights its count of stars and tells the level-complete screen
// whether the rating is good enough to send the player to the store.
class Ratestar : public Behaviour {
public:
    std::vector<Ref<SceneObject>> Stars;
    std::int32_t starsgive = 0;

    void RateMe();
};

} // namespace dh
