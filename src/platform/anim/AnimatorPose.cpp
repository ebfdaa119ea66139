/*
 * Computes poses as plain offsets and lays them on scene objects. evaluate() turns a pose kind and
 * a moment of its clip into a Frame, and blend() mixes two Frames; neither touches the scene.
 * bind() looks up the parts once, and apply() then writes a Frame to them, first undoing what the
 * last call added. Until bind() has run, the parts hold no object and apply() changes nothing.
 */
#include "platform/anim/AnimatorPose.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace dh {

namespace {

constexpr float tau = 2.0f * std::numbers::pi_v<float>;
constexpr float pi = std::numbers::pi_v<float>;

struct KindName {
    AnimatorPose::Kind kind;
    std::string_view name;
};
// The one table behind both kindFromName() and kindList(), so the names accepted and the names
// listed in an error agree. A new Kind needs a row here and a case in evaluate().
constexpr std::array<KindName, 12> kindNames{{{AnimatorPose::Kind::Still, "Still"},
                                              {AnimatorPose::Kind::Idle, "Idle"},
                                              {AnimatorPose::Kind::Walk, "Walk"},
                                              {AnimatorPose::Kind::Run, "Run"},
                                              {AnimatorPose::Kind::Eat, "Eat"},
                                              {AnimatorPose::Kind::Die, "Die"},
                                              {AnimatorPose::Kind::Last, "Last"},
                                              {AnimatorPose::Kind::Back, "Back"},
                                              {AnimatorPose::Kind::Touch, "Touch"},
                                              {AnimatorPose::Kind::Fire, "Fire"},
                                              {AnimatorPose::Kind::Reload, "Reload"},
                                              {AnimatorPose::Kind::Nudge, "Nudge"}}};

// Angles are in degrees, as Shape::swing is.
Quat turn(float pitch, float yaw, float roll) {
    return quatFromEuler(Vec3(pitch, yaw, roll));
}

// Eases from 0 to 1 with no jerk at either end: 0.25 gives about 0.16, 0.5 gives 0.5. The clamp
// makes the result hold at 1 for larger x.
float smooth(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

// Diagonal legs move together: front-left with back-right, front-right with back-left; a biped's
// two legs alternate.
float legPhase(std::size_t i) {
    // Gives 0, pi, pi, 0 for legs 0 to 3, so the order of the authored leg list decides which legs
    // pair up.
    return ((i ^ (i >> 1)) & 1u) ? pi : 0.0f;
}

} // namespace

// The match is exact, including case; nullopt leaves the caller to choose a default or report the
// name.
std::optional<AnimatorPose::Kind> AnimatorPose::kindFromName(std::string_view name) {
    for (const auto& k : kindNames)
        if (k.name == name) return k.kind;
    return std::nullopt;
}

std::string AnimatorPose::kindList() {
    std::string out;
    for (const auto& k : kindNames) {
        if (!out.empty()) out += ", ";
        out += k.name;
    }
    return out;
}

// Deltas start as no change, so each case writes only what it moves, and Still and Last give the
// rest pose. Cases built on `n` stretch with the clip length and hold their end value past 1;
// those built on `time` keep their pace in seconds whatever the length.
AnimatorPose::Frame AnimatorPose::evaluate(Kind kind, float time, float normalized, std::size_t legs,
                                           const Shape& shape) {
    Frame f;
    f.legs.assign(legs, Delta{});
    const float n = std::clamp(normalized, 0.0f, 1.0f);
    switch (kind) {
    case Kind::Still:
    case Kind::Last:
        break;
    // The periods differ (2.4, 3.1, 5 and 2.7 seconds), so breath, head and tail do not fall into
    // one visible beat.
    case Kind::Idle: {
        const float breath = std::sin(tau * time / 2.4f);
        f.body.scale = Vec3(1.0f, 1.0f + 0.025f * breath, 1.0f + 0.012f * breath);
        f.head.rotation = turn(4.0f * std::sin(tau * time / 3.1f), 14.0f * std::sin(tau * time / 5.0f), 0.0f);
        f.tail.rotation = turn(0.0f, 9.0f * std::sin(tau * time / 2.7f), 0.0f);
        break;
    }
    case Kind::Walk:
    case Kind::Run: {
        // One stride per clip; the body rises twice per stride, once over each planted foot.
        const bool run = kind == Kind::Run;
        // The pose at n = 1 equals the one at n = 0, so a loop has no seam, but a looping caller
        // must pass the fraction within the current loop, since n stops at 1. With swing 25, a
        // quarter through a walk leg 0 is at 25 degrees and leg 1 at -25; a run makes that 35.
        const float phase = tau * n;
        const float swing = shape.swing * (run ? 1.4f : 1.0f);
        for (std::size_t i = 0; i < legs; ++i)
            f.legs[i].rotation = turn(swing * std::sin(phase + legPhase(i)), 0, 0);
        const float bob = (1.0f - std::cos(2.0f * phase)) * 0.5f;
        f.body.position = Vec3(0.0f, shape.size * (run ? 0.06f : 0.03f) * bob, 0.0f);
        f.body.rotation = turn(run ? 4.0f : 0.0f, 0.0f, 2.5f * std::sin(phase));
        f.head.rotation = turn(5.0f * std::sin(2.0f * phase), 0.0f, 0.0f);
        f.tail.rotation = turn(0.0f, 12.0f * std::sin(phase), 0.0f);
        break;
    }
    case Kind::Eat: {
        // The head takes half a second to go down, then stays there and chews between 33 and 47
        // degrees, 2.2 times a second.
        const float down = smooth(time / 0.5f);
        f.head.rotation = turn(down * (40.0f + 7.0f * std::sin(tau * time * 2.2f)), 0.0f, 0.0f);
        f.body.rotation = turn(6.0f * down, 0.0f, 0.0f);
        f.tail.rotation = turn(0.0f, 6.0f * std::sin(tau * time / 2.0f), 0.0f);
        break;
    }
    case Kind::Die: {
        // A heavy topple onto the side: slow at first, fastest as it meets the ground.
        const float x = std::min(time / 0.8f, 1.0f);
        // Squaring gives the acceleration: at 0.4 seconds the body has tipped 22.5 of its 90
        // degrees. After 0.8 seconds the pose holds.
        const float fall = x * x;
        f.body.rotation = turn(0.0f, 0.0f, 90.0f * fall);
        f.body.position = Vec3(0.0f, -0.25f * shape.size * fall, 0.0f);
        for (std::size_t i = 0; i < legs; ++i)
            f.legs[i].rotation = turn((i % 2 ? 18.0f : -18.0f) * fall, 0, 0);
        f.head.rotation = turn(25.0f * fall, 0.0f, 0.0f);
        f.tail.rotation = turn(15.0f * fall, 0.0f, 0.0f);
        break;
    }
    case Kind::Back: {
        // Pulls back and up, easing out, looking down at what it leaves.
        const float e = 1.0f - (1.0f - n) * (1.0f - n);
        // Halfway through the clip e is already 0.75, so with size 1 the body is 1.5 units back
        // and 0.3 up.
        f.body.position = Vec3(0.0f, 0.4f * shape.size * e, -2.0f * shape.size * e);
        f.body.rotation = turn(8.0f * e, 0.0f, 0.0f);
        break;
    }
    case Kind::Touch:
        // Swells evenly by up to 12% at mid-clip and is back to full rest at the end.
        f.body.scale = Vec3(1.0f + 0.12f * std::sin(pi * n));
        break;
    case Kind::Fire: {
        // The kick is strongest on the first frame and dies away fast: half the clip leaves an
        // eighth of it.
        const float k = (1.0f - n) * (1.0f - n) * (1.0f - n);
        f.body.position = Vec3(0.0f, 0.0f, -0.06f * shape.size * k);
        f.body.rotation = turn(-7.0f * k, 0.0f, 0.0f);
        break;
    }
    case Kind::Reload: {
        // Dips and tilts most at mid-clip; the sine is 0 at both ends, so the pose starts and ends
        // at rest.
        const float s = std::sin(pi * n);
        f.body.position = Vec3(0.0f, -0.08f * shape.size * s, 0.0f);
        f.body.rotation = turn(28.0f * s, 0.0f, 18.0f * s);
        break;
    }
    case Kind::Nudge:
        // One swing to each side: +size at a quarter of the clip, -size at three quarters.
        f.body.position = Vec3(shape.size * std::sin(tau * n), 0.0f, 0.0f);
        break;
    }
    return f;
}

namespace {
AnimatorPose::Delta mix(const AnimatorPose::Delta& a, const AnimatorPose::Delta& b, float w) {
    return {glm::mix(a.position, b.position, w), glm::slerp(a.rotation, b.rotation, w),
            glm::mix(a.scale, b.scale, w)};
}
} // namespace

// The frames may have different leg counts: a leg that one side lacks counts there as unmoved, so
// it fades in or out instead of snapping.
AnimatorPose::Frame AnimatorPose::blend(const Frame& from, const Frame& to, float weight) {
    const float w = std::clamp(weight, 0.0f, 1.0f);
    Frame f;
    f.body = mix(from.body, to.body, w);
    f.head = mix(from.head, to.head, w);
    f.tail = mix(from.tail, to.tail, w);
    f.legs.resize(std::max(from.legs.size(), to.legs.size()));
    for (std::size_t i = 0; i < f.legs.size(); ++i)
        f.legs[i] =
            mix(i < from.legs.size() ? from.legs[i] : Delta{}, i < to.legs.size() ? to.legs[i] : Delta{}, w);
    return f;
}

// Each child is tested before its own subtree, and that subtree before the next sibling, so the
// first of several equal names wins. The owner itself is never a match.
SceneObject* AnimatorPose::findPart(const SceneObject& owner, std::string_view name) {
    for (std::size_t i = 0; i < owner.childCount(); ++i) {
        SceneObject* c = owner.child(i);
        if (c->name == name) return c;
        if (SceneObject* deeper = findPart(*c, name)) return deeper;
    }
    return nullptr;
}

void AnimatorPose::bind(SceneObject& owner, const std::vector<std::string>& legs, const std::string& head,
                        const std::string& body, const std::string& tail) {
    body_.object = body.empty() ? &owner : findPart(owner, body);
    head_.object = head.empty() ? nullptr : findPart(owner, head);
    tail_.object = tail.empty() ? nullptr : findPart(owner, tail);
    legs_.clear();
    // A name that is not found takes no slot, so later legs move up one index, and the index is
    // what picks a leg's phase and offset.
    for (const auto& name : legs)
        if (SceneObject* leg = findPart(owner, name)) legs_.push_back({leg});
    bound_ = true;
}

void AnimatorPose::applyTo(Part& part, const Delta& delta) {
    SceneObject* o = part.object.get();
    if (!o) return;
    // What the owner of the part set, without the previous offsets.
    const Quat base = o->localRotation() * glm::inverse(part.turn);
    const Vec3 position = o->localPosition() - part.offset;
    const Vec3 scale = o->localScale() / part.scale;
    // The move is turned by base into the parent's frame, the frame of localPosition, so the next
    // call can simply subtract it.
    part.offset = base * delta.position;
    part.turn = delta.rotation;
    // The floor keeps the scale above zero, because the next call divides by it.
    part.scale = glm::max(delta.scale, Vec3(0.01f));
    o->setLocalPosition(position + part.offset);
    o->setLocalRotation(base * part.turn);
    o->setLocalScale(scale * part.scale);
}

// A leg beyond the frame's list gets an empty Delta, which still takes back its previous offset.
void AnimatorPose::apply(const Frame& frame) {
    applyTo(body_, frame.body);
    applyTo(head_, frame.head);
    applyTo(tail_, frame.tail);
    for (std::size_t i = 0; i < legs_.size(); ++i)
        applyTo(legs_[i], i < frame.legs.size() ? frame.legs[i] : Delta{});
}

} // namespace dh
