#pragma once
#include <string>

#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace dh {

// A frame-time readout in the top left corner, drawn in the immediate-mode GUI pass.
class FPSDisplay : public Behaviour {
public:
    float deltaTime = 0;

    void onFrame() override;
    void onDrawGui() override;

    // The readout and its text height for a screen of this size.
    std::string text() const;
    static int textHeight(Vec2 screen);
};

} // namespace dh
