/*
 * Shows its object's image and text on activation, then fades them by game time and deactivates
 * the object. onActivate must run first, as it records the alphas that setAlpha scales.
 */
#include "gameplay/FadeOut.h"

#include <algorithm>

#include "platform/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace dh {

void FadeOut::onActivate() {
    auto* image = object()->get<Image>();
    auto* text = object()->get<TextLabel>();
    // A negative value marks an alpha not yet taken; reading it again at a later showing would
    // pick up the faded one.
    if (image && imageAlpha_ < 0) imageAlpha_ = image->colour.a;
    if (text && textAlpha_ < 0) textAlpha_ = text->colour.a;
    shownAt_ = world().time();
    setAlpha(1);
}

void FadeOut::onFrame() {
    const double fading = world().time() - shownAt_ - hold;
    if (fading < 0) return;
    if (fading >= seconds) {
        object()->setActive(false);
        return;
    }
    // With seconds at 2, half a second into the fade gives 1 - 0.5 / 2 = 0.75 of the recorded
    // alpha.
    setAlpha(1 - static_cast<float>(fading) / std::max(seconds, 1e-6f));
}

void FadeOut::setAlpha(float share) {
    if (auto* image = object()->get<Image>()) image->colour.a = imageAlpha_ * share;
    if (auto* text = object()->get<TextLabel>()) text->colour.a = textAlpha_ * share;
}

DH_REGISTER(FadeOut) {
    t.field("hold", &FadeOut::hold).field("seconds", &FadeOut::seconds);
}

} // namespace dh
