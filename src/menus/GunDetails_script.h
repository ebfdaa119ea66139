#pragma once
#include <cstdint>
#include <vector>

#include "platform/Behaviour.h"

namespace dh {

// One detail bar of the gun shop (accuracy, fire rate, ...): grows its fill toward the target of
// the gun on display.
class GunDetails_script : public Behaviour {
public:
    std::vector<bool> Guns = std::vector<bool>(14, false);
    std::vector<float> Gunvalues = std::vector<float>(14, 0.0f);
    std::int32_t Index__ = 0;
    bool increase_decrease = false;

    void onFrame() override;
    void False_all();
};

} // namespace dh
