/*
 * Holds the input one frame sees and moves it on when the frame ends. Feeding calls such as
 * setHeld, tap and touchBegin change the current sets and touches at once; endFrame then drops
 * what lasts one frame and moves touch phases on, while axes and held buttons stay until changed.
 * Ids in tapIds_ mark touches that lift by themselves at the next endFrame. state and restore copy
 * the readable part out and back in, so a replayed frame reads as the recorded one.
 */
#include "platform/Input.h"

#include <algorithm>

namespace dh {

void Input::endFrame() {
    pressed_.clear();
    // Buttons pressed for one frame are released again now.
    for (const auto& b : pressedOnce_) held_.erase(b);
    pressedOnce_.clear();
    look_ = Vec2(0.0f);
    back_ = false;
    // Touches that ended have had their frame and go first; a tap is marked Ended only after this,
    // so its lift is seen for one whole frame: Began in frame 5, Ended in 6, gone after 6.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == Touch::Phase::Ended; });
    for (Touch& t : touches_) {
        const bool isTap = std::find(tapIds_.begin(), tapIds_.end(), t.id) != tapIds_.end();
        if (isTap) t.phase = Touch::Phase::Ended;
        else if (t.phase == Touch::Phase::Began || t.phase == Touch::Phase::Moved) t.phase = Touch::Phase::Stationary;
    }
    auto gone = [this](int id) {
        return std::none_of(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
    };
    // An id is forgotten only once its touch is gone, so a reused id starts neither as a tap nor
    // as taken.
    std::erase_if(tapIds_, gone);
    std::erase_if(taken_, gone);
}

void Input::clear() {
    axes_.clear();
    held_.clear();
    pressed_.clear();
    pressedOnce_.clear();
    touches_.clear();
    tapIds_.clear();
    taken_.clear();
    look_ = Vec2(0.0f);
    back_ = false;
}

float Input::axis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

void Input::setAxis(std::string_view name, float value) { axes_[std::string(name)] = value; }

bool Input::held(std::string_view button) const { return held_.contains(button); }
bool Input::pressed(std::string_view button) const { return pressed_.contains(button); }

void Input::setHeld(std::string_view button, bool down) {
    if (down) {
        // Only the change from up to down counts as a press; holding on adds none, and a release
        // in the same frame leaves pressed_ set.
        if (!held_.contains(button)) pressed_.emplace(button);
        held_.emplace(button);
    } else {
        held_.erase(std::string(button));
    }
}

void Input::press(std::string_view button) {
    setHeld(button, true);
    pressedOnce_.emplace(button);
}

void Input::tap(Vec2 position) {
    const int id = nextTapId_++;
    touches_.push_back({id, position, Touch::Phase::Began});
    tapIds_.push_back(id);
}

void Input::touchBegin(int id, Vec2 position) { touches_.push_back({id, position, Touch::Phase::Began}); }

void Input::touchMove(int id, Vec2 position) {
    for (Touch& t : touches_)
        if (t.id == id && t.phase != Touch::Phase::Ended) {
            t.position = position;
            // A touch that began this frame stays Began, or primaryDown would miss it.
            if (t.phase != Touch::Phase::Began) t.phase = Touch::Phase::Moved;
        }
}

void Input::touchEnd(int id, Vec2 position) {
    for (Touch& t : touches_)
        if (t.id == id) {
            t.position = position;
            // Down and up within one frame (a quick click): it is still seen going down, and lifts
            // on the next frame, as a tap does.
            if (t.phase == Touch::Phase::Began)
                tapIds_.push_back(id);
            else
                t.phase = Touch::Phase::Ended;
        }
}

Input::State Input::state() const {
    State s;
    s.axes.assign(axes_.begin(), axes_.end());
    std::sort(s.axes.begin(), s.axes.end());
    s.held.assign(held_.begin(), held_.end());
    std::sort(s.held.begin(), s.held.end());
    s.pressed.assign(pressed_.begin(), pressed_.end());
    std::sort(s.pressed.begin(), s.pressed.end());
    s.look = look_;
    s.touches = touches_;
    s.back = back_;
    return s;
}

void Input::restore(const State& s) {
    axes_.clear();
    for (const auto& [name, value] : s.axes)
        axes_.emplace(name, value);
    held_ = StringSet(s.held.begin(), s.held.end());
    pressed_ = StringSet(s.pressed.begin(), s.pressed.end());
    pressedOnce_.clear();
    // Set directly, not through addLook: the saved value is already scaled.
    look_ = s.look;
    touches_ = s.touches;
    tapIds_.clear();
    taken_.clear();
    back_ = s.back;
}

bool Input::primaryDown() const { return !touches_.empty() && touches_.front().phase == Touch::Phase::Began; }
void Input::takeTouch(int id) {
    if (!taken(id)) taken_.push_back(id);
}

bool Input::taken(int id) const { return std::find(taken_.begin(), taken_.end(), id) != taken_.end(); }

Vec2 Input::primaryPosition() const { return touches_.empty() ? Vec2(0.0f) : touches_.front().position; }

} // namespace dh
