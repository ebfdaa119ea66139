#pragma once
#include "platform/Behaviour.h"

namespace dh {

class Default_script;

// Walks to a spot and eats away the health bar of what is there; an empty bar fails the level.
class AttackScript : public Behaviour {
public:
    Ref<SceneObject> Endpos;     // where it walks to and eats
    Ref<SceneObject> tenthealth; // fill image of what is eaten
    float decrese = 0.005f;      // fill eaten every frame
    bool once = false;           // eating has begun
    bool d = false;              // failure already reported

    void onStart() override;
    void onFrame() override;
    std::string fault() const;

private:
    Ref<Default_script> health_;
};

} // namespace dh
