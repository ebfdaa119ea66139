#pragma once
#include <cstdint>

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"

namespace dh {

// A level button: looks unlocked when progress has reached its number, and when pressed stores
// the level it stands for and moves on to gun selection.
class Self_Unlock : public Behaviour {
public:
    Ref<SceneObject> Un_lock_Sprite;
    std::int32_t mylevnum = 0;
    std::int32_t mylevnm = 0;

    void onActivate() override;
    void On_Level_Press();
    std::int32_t Getlevelnum(std::int32_t n);
};

} // namespace dh
