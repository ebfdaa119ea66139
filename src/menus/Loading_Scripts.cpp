/*
 * Runs the loading screen: the start asks for an interstitial, picks a random fact and schedules
 * one pause, then each frame advances the bar until it is full and the next scene loads. Stop_ and
 * Start_ switch the stop flag through delayed calls, made by the names registered as ops below.
 */
#include "menus/Loading_Scripts.h"

#include <cmath>
#include <random>

#include "core/SceneHelpers.h"
#include "core/SceneNames.h"
#include "platform/World.h"
#include "platform/ui/Image.h"

namespace dh {

namespace {
// Added per frame, not per second, so the fill time follows the frame rate: an empty bar takes
// about 143 frames, plus the pause.
constexpr float kStep = 0.007f;
constexpr float kPause = 2.0f;
} // namespace

void Loading_Scripts::onStart() {
    showInterstitial(world());
    if (!Facts.empty()) {
        // Both bounds are inclusive, hence the minus one; the check for an empty list keeps size()
        // - 1 from wrapping round.
        std::uniform_int_distribution<std::size_t> pick(0, Facts.size() - 1);
        setLabel(facts_text, Facts[pick(world().random())]);
    }
    invokeLater("Stop_", static_cast<float>(std::uniform_int_distribution<int>(1, 2)(world().random())));
}

void Loading_Scripts::onFrame() {
    Image* bar = Loadbar ? Loadbar->get<Image>() : nullptr;
    if (!stop && bar) {
        bar->setFillAmount(bar->fillAmount() + kStep);
        if (bar->fillAmount() >= 1.0f) world().loadScene(std::string(scenes::GamePlay));
    }
    // Without a bar the label reads 0%. The percentage is cut, not rounded, so a fill of 0.998
    // still reads 99%.
    const float fill = bar ? bar->fillAmount() : 0.0f;
    setLabel(LoadbarNumperce, std::to_string(static_cast<int>(std::trunc(fill * 100.0f))) + "%");
}

void Loading_Scripts::Stop_() {
    stop = true;
    invokeLater("Start_", kPause);
}

void Loading_Scripts::Start_() {
    stop = false;
}

// Without a bar the screen would never leave, and without a fact it has nothing to show.
std::string Loading_Scripts::validate() const {
    if (!Loadbar || !Loadbar->get<Image>()) return "Loadbar: needs an object with an Image";
    if (Facts.empty()) return "Facts: needs at least one fact";
    return {};
}

DH_REGISTER(Loading_Scripts) {
    t.field("facts_text", &Loading_Scripts::facts_text)
        .field("Loadbar", &Loading_Scripts::Loadbar)
        .field("LoadbarNumperce", &Loading_Scripts::LoadbarNumperce)
        .field("Facts", &Loading_Scripts::Facts)
        .field("stop", &Loading_Scripts::stop)
        .op("Stop_", &Loading_Scripts::Stop_)
        .op("Start_", &Loading_Scripts::Start_);
}

} // namespace dh
