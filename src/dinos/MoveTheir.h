#pragma once
#include "platform/Behaviour.h"

namespace dh {

// Walks to a fixed end point, 0.05 units a frame, holding still while a kill shot's bullet flies.
class MoveTheir : public Behaviour {
public:
    Ref<SceneObject> EndTarget;

    void onStart() override;
    void onFrame() override;
    // A scene fault in words, or empty.
    std::string fault() const;
};

} // namespace dh
