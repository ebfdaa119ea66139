/*
 * Runs a set of named states on a clock and turns the current one into a pose for the object's
 * parts. play() looks a state up and enter() makes it current, keeping the replaced state and its
 * time. AnimationSystem then calls advance(), which moves both clocks, follows next links and
 * blends the two poses until the fade is complete. Whenever current_ is out of range,
 * currentIndex() supplies the entry state, so queries work before the first advance.
 */
#include "platform/anim/Animator.h"

#include <cmath>

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/anim/AnimationSystem.h"

namespace dh {

namespace {
// Seconds over which a new state's pose takes over from the old one.
constexpr float fadeTime = 0.15f;
} // namespace

int Animator::indexOf(std::string_view state) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

// Gives -1 only when there are no states; a blank or unknown entry means state 0. The choice isn't
// stored here, advance() does that.
int Animator::currentIndex() const {
    if (current_ >= 0 && current_ < static_cast<int>(states.size())) return current_;
    if (states.empty()) return -1;
    const int e = entry.empty() ? 0 : indexOf(entry);
    return e < 0 ? 0 : e;
}

const std::string& Animator::currentStateName() const {
    static const std::string none;
    const int i = currentIndex();
    return i < 0 ? none : states[static_cast<std::size_t>(i)].name;
}

bool Animator::hasState(std::string_view state) const {
    return indexOf(state) >= 0;
}

// Neither wrapped nor capped: a 2 second loop at time 5 gives 2.5. A state without length counts
// as finished.
float Animator::normalizedTime() const {
    const int i = currentIndex();
    if (i < 0) return 0;
    const float length = states[static_cast<std::size_t>(i)].length;
    return length > 0 ? time_ / length : 1.0f;
}

void Animator::enter(int state, float time) {
    // Read before current_ changes, because this is the state to fade from.
    const int from = currentIndex();
    if (from >= 0) {
        previous_ = from;
        previousTime_ = time_;
        fade_ = 0;
    }
    current_ = state;
    time_ = time;
}

void Animator::play(std::string_view state) {
    const int i = indexOf(state);
    if (i < 0) {
        // The insert succeeds once per name, so a missing state requested every frame logs a
        // single line.
        if (reported_.emplace(state).second)
            Log::line("Animator on '" + (object() ? object()->path() : std::string("?")) + "': no state '" +
                      std::string(state) + "'");
        return;
    }
    // A loop already playing carries on, so it can be requested every frame; a one-shot restarts
    // and fades from its own old pose.
    if (i == currentIndex() && states[static_cast<std::size_t>(i)].loop) return;
    enter(i, 0);
}

void Animator::setBool(std::string_view name, bool value) {
    bools_[std::string(name)] = value;
}

bool Animator::getBool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::setFloat(std::string_view name, float value) {
    floats_[std::string(name)] = value;
}

void Animator::setFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    if (dampTime <= 0) {
        setFloat(name, value);
        return;
    }
    float& v = floats_[std::string(name)];
    // Exponential approach, so the result doesn't depend on how time is split into frames. With
    // dampTime and deltaTime both 0.1, a value at 0 aiming for 10 reaches about 6.3. A new name
    // starts from 0.
    if (deltaTime > 0) v += (value - v) * (1.0f - std::exp(-deltaTime / dampTime));
}

float Animator::getFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

AnimatorPose::Frame Animator::poseOf(int state, float time) const {
    const AnimatorState& s = states[static_cast<std::size_t>(state)];
    const auto kind = AnimatorPose::kindFromName(s.pose.empty() ? s.name : s.pose);
    float n = 1;
    // At time 5 with length 2, a loop is at 0.5 and a one-shot stays at its end, 1.
    if (s.length > 0) n = s.loop ? std::fmod(time / s.length, 1.0f) : std::min(time / s.length, 1.0f);
    return AnimatorPose::evaluate(kind.value_or(AnimatorPose::Kind::Still), time, n, pose_.legCount(),
                                  {swing, size});
}

void Animator::advance(float seconds) {
    if (current_ < 0 || current_ >= static_cast<int>(states.size())) current_ = currentIndex();
    if (current_ < 0) return;
    // Negative time or speed counts as zero, so the clocks never run backwards. The fade uses dt
    // too, so speed 0 freezes it.
    const float dt = std::max(0.0f, seconds) * std::max(0.0f, speed);
    time_ += dt;
    previousTime_ += dt;
    fade_ = std::min(1.0f, fade_ + dt / fadeTime);
    // Hand-overs of clips that have played; a chain of empty clips ends after one pass of the list.
    for (std::size_t hops = 0; hops < states.size(); ++hops) {
        const AnimatorState& s = states[static_cast<std::size_t>(current_)];
        if (s.loop || s.next.empty() || time_ < s.length) break;
        const int next = indexOf(s.next);
        if (next < 0) break;
        // Carries the overshoot along: a 1 second clip at 1.1 starts its successor at 0.1.
        enter(next, time_ - std::max(0.0f, s.length));
    }
    // Retried each frame until bound; after that, changed part names aren't looked up here.
    if (!pose_.bound() && object()) pose_.bind(*object(), legs, head, body, tail);
    AnimatorPose::Frame frame = poseOf(current_, time_);
    if (fade_ < 1 && previous_ >= 0 && previous_ < static_cast<int>(states.size()))
        frame = AnimatorPose::blend(poseOf(previous_, previousTime_), frame, fade_);
    pose_.apply(frame);
}

void Animator::onCreate() {
    if (auto* system = world().system<AnimationSystem>()) system->add(*this);
}

std::string Animator::validate() const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        const AnimatorState& s = states[i];
        const std::string at = "states[" + std::to_string(i) + "]";
        if (s.name.empty()) return at + ".name: a state needs a name";
        // indexOf() returns the first match, so a repeated name yields an earlier index.
        if (indexOf(s.name) != static_cast<int>(i))
            return at + ".name: state '" + s.name + "' is named twice";
        if (!std::isfinite(s.length) || s.length < 0) return at + ".length: expected seconds, 0 or more";
        if (!s.next.empty() && !hasState(s.next)) return at + ".next: no state '" + s.next + "'";
        if (!s.pose.empty() && !AnimatorPose::kindFromName(s.pose))
            return at + ".pose: unknown pose '" + s.pose + "' (known: " + AnimatorPose::kindList() + ")";
    }
    if (!entry.empty() && !hasState(entry)) return "entry: no state '" + entry + "'";
    if (!std::isfinite(speed) || speed < 0) return "speed: expected 0 or more";
    const SceneObject* owner = object();
    // Part names can only be checked against an object's tree, so without an owner the checks end
    // here.
    if (!owner) return {};
    auto missing = [&](const std::string& name) {
        return !name.empty() && !AnimatorPose::findPart(*owner, name);
    };
    for (std::size_t i = 0; i < legs.size(); ++i)
        if (missing(legs[i]))
            return "legs[" + std::to_string(i) + "]: no part '" + legs[i] + "' under '" + owner->name + "'";
    if (missing(head)) return "head: no part '" + head + "' under '" + owner->name + "'";
    if (missing(body)) return "body: no part '" + body + "' under '" + owner->name + "'";
    if (missing(tail)) return "tail: no part '" + tail + "' under '" + owner->name + "'";
    return {};
}

DH_REGISTER(Animator) {
    t.field("states", &Animator::states)
        .field("entry", &Animator::entry)
        .field("legs", &Animator::legs)
        .field("head", &Animator::head)
        .field("body", &Animator::body)
        .field("tail", &Animator::tail)
        .field("swing", &Animator::swing)
        .field("size", &Animator::size)
        .field("speed", &Animator::speed)
        .field("unscaledTime", &Animator::unscaledTime);
}

} // namespace dh
