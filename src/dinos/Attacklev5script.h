#pragma once
#include "platform/Behaviour.h"

namespace dh {

// Walks toward a goal and, 12 seconds after its start, turns on the player. Fails the level every
// frame it is near the goal (while walking) or near the player.
class Attacklev5script : public Behaviour {
public:
    bool attack_ = false;    // it has turned on the player
    Ref<SceneObject> Endpos; // the goal it walks toward
    Ref<SceneObject> _Player;
    bool Seperate_ = false; // true: never turn on the player by timer

    void onStart() override;
    void onFrame() override;
    void attackplayer();
    std::string fault() const;
};

} // namespace dh
