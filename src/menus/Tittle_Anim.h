#pragma once
#include "platform/Behaviour.h"

namespace dh {

// The menu title: plays its animation "anim" for six seconds each time it shows, then freezes.
class Tittle_Anim : public Behaviour {
public:
    void onActivate() override;
    void stopanim();
};

} // namespace dh
