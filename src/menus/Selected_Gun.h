#pragma once
#include <cstdint>

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"

namespace dh {

// A gun button of the shop: grants the free first gun when it shows, and puts its gun on display
// when pressed. Exactly one of the fourteen flags names the button's gun.
class Selected_Gun : public Behaviour {
public:
    std::int32_t gun = 0;
    Ref<SceneObject> Buy_sprite;
    bool Amrifle = false;
    bool pdr = false;
    bool shotgun2 = false;
    bool smg = false;
    bool shotgun = false;
    bool sniper = false;
    bool thumper = false;
    bool minigun = false;
    bool m64c = false;
    bool qk = false;
    bool cq16 = false;
    bool slugger = false;
    bool carbine = false;
    bool scrifle = false;

    void onActivate() override;
    void GunSelect();

private:
    // The catalogue position of the first flag set; -1 for none.
    int flaggedPosition() const;
};

} // namespace dh
