#pragma once
#include <limits>

namespace dh {

class SceneObject;

// How close one dinosaur is to ending the level, read off its attack behaviours the way the bot
// and the balance report see it.
struct DinoThreat {
    static constexpr float none = std::numeric_limits<float>::infinity();

    // Metres left before the nearest of its distance triggers fires; `none` without one.
    float metres = none;
    // Share of the eaten bar left (1 full) for a feeder; `none` for the others.
    float food = none;
    // Frames until a feeder has eaten the bar empty: its walk to the spot, then the eating.
    float foodFrames = none;
    // Whether its nearest trigger is the distance to the player (walking at it only helps it).
    bool atPlayer = false;

    // The enabled attacks of an active dinosaur; an inactive one is no threat yet.
    static DinoThreat of(const SceneObject& dino);
};

} // namespace dh
