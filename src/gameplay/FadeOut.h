#pragma once
#include "platform/Behaviour.h"

namespace dh {

// A HUD flash (the black screen, the hit indicators, the tutorial): each time its object is
// turned on it shows fully for `hold` seconds, fades its image and text out over `seconds`, then
// turns its object off again. Game time drives it, so a paused game holds the picture.
class FadeOut : public Behaviour {
public:
    float hold = 0;
    float seconds = 1;

    void onActivate() override;
    void onFrame() override;

private:
    void setAlpha(float share);
    double shownAt_ = 0;
    float imageAlpha_ = -1; // the scene's alphas, restored at each showing
    float textAlpha_ = -1;
};

} // namespace dh
