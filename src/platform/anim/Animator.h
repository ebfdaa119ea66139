#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/StringHash.h"
#include "platform/anim/AnimatorPose.h"
#include "platform/anim/AnimatorState.h"

namespace dh {

// An animation state machine with one layer: named states authored in the scene or template, each
// a clip of some seconds that loops or hands over to its `next` state when it has played; bool and
// float parameters; procedural poses on the object's parts (see AnimatorPose). The AnimationSystem
// advances every enabled animator on game time; a disabled one keeps its pose and its clock.
//
//   {"type": "Animator", "states": [{"name": "Idle", "length": 4, "next": "Last"},
//                                   {"name": "Last", "loop": true}, {"name": "Walk", "loop": true}],
//    "legs": ["LegFL", "LegFR", "LegBL", "LegBR"], "head": "Head", "body": "Body", "tail": "Tail"}
class Animator : public Component {
public:
    std::vector<AnimatorState> states;
    std::string entry;             // the state at start; empty: the first of `states`
    std::vector<std::string> legs; // parts under this object, by name; empty names move nothing
    std::string head;
    std::string body; // empty: this object itself takes the body's moves
    std::string tail;
    float swing = 25;          // leg swing of "Walk", degrees
    float size = 1;            // scale of every move in units (bob, fall, pull-back, nudge)
    float speed = 1;           // clip speed
    bool unscaledTime = false; // runs on real time, also while the game is paused (menus)

    // Starts a state by name from its beginning; replaying the current state restarts it unless
    // it loops. An unknown name is one log line (once per name) and changes nothing.
    void play(std::string_view state);
    // The current state of layer 0; empty when there are no states.
    const std::string& currentStateName() const;
    bool hasState(std::string_view state) const;
    // Seconds since the current state began, and that over its clip length (beyond 1 once it has
    // played through; a looping state counts its loops).
    float stateTime() const { return time_; }
    float normalizedTime() const;

    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const; // false when never set
    void setFloat(std::string_view name, float value);
    // Moves the parameter toward `value`, covering about 63% of the way in each `dampTime`.
    void setFloat(std::string_view name, float value, float dampTime, float deltaTime);
    float getFloat(std::string_view name) const; // 0 when never set

    // Plays `seconds` more of the current clip, follows authored hand-overs and poses the parts.
    void advance(float seconds);

    void onCreate() override;
    std::string validate() const override;

private:
    int indexOf(std::string_view state) const;
    int currentIndex() const;
    AnimatorPose::Frame poseOf(int state, float time) const;
    void enter(int state, float time);

    int current_ = -1;
    float time_ = 0;
    int previous_ = -1; // the state being faded out
    float previousTime_ = 0;
    float fade_ = 1;
    StringMap<bool> bools_;
    StringMap<float> floats_;
    StringSet reported_;
    AnimatorPose pose_;
};

} // namespace dh
