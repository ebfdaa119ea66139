#pragma once
#include <cstdint>
#include <string>

#include "platform/Behaviour.h"

namespace dh {

// The win screen's stars, earned by the level's shooting: three when every kill was a kill shot
// (the head, or an organ in the X-ray view), two when at least half were, one otherwise. Written
// into its object's label each time the object is shown.
class ShotStars : public Behaviour {
public:
    static int starsFor(std::int32_t kills, std::int32_t killShots);
    static std::string text(int stars);

    void onActivate() override;
};

} // namespace dh
