#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/StringHash.h"
#include "platform/audio/AudioClip.h"

namespace dh {

// The game's sounds, synthesised once per run from envelopes, noise bursts, pitched sweeps and a
// short musical loop: "click", "shot_generic", "shot_shotgun", "shot_sniper", "shot_thumper",
// "shot_minigun", "shot_slugger", "reload", "step_walk", "step_run", "step_crouch", "step_climb",
// "jump", "land", "hurt", "dino_death" and the loop "menu_music". The same every run.
class ClipLibrary {
public:
    static constexpr int sampleRate = 44100;

    // Built on first use; safe to call from any thread.
    static const ClipLibrary& shared();

    // Null when there is no clip of that name.
    std::shared_ptr<const AudioClip> find(std::string_view name) const;
    // Every clip name, sorted.
    std::vector<std::string> names() const;

private:
    ClipLibrary();
    void add(std::string name, std::vector<float> samples);
    StringMap<std::shared_ptr<const AudioClip>> clips_;
};

} // namespace dh
