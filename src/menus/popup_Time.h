#pragma once
#include <cstdint>

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"

namespace dh {

// Shows a popup on every `Times_pop`-th activation, counted across runs in "PopupLev".
class popup_Time : public Behaviour {
public:
    Ref<SceneObject> PopUp_me;
    std::int32_t Times_pop = 0;

    void onActivate() override;
};

} // namespace dh
