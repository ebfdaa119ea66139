#pragma once
#include "platform/Behaviour.h"

namespace dh {

// One leg of a relay of walkers: from Start_pos toward End_pos; vanishes near the end, and wakes
// Next_gob when its timer runs out while it still walks.
class Go_Stright : public Behaviour {
public:
    Ref<SceneObject> End_pos;
    Ref<SceneObject> Next_gob;
    Vec3 Start_pos{0.0f};
    float Speed_ = 0;       // units per frame
    float TimeToUnable = 0; // game seconds from activation until Next_gob is woken
    float dis = 10;         // distance to End_pos in the latest frame

    void onActivate() override;
    void onStart() override;
    void onFrame() override;
    void onDeactivate() override;
    void Enable_Next();
    void Own();
    std::string fault() const;
};

} // namespace dh
