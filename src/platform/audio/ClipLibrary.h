#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace dh {

// The game's sounds, synthesised from envelopes, noise bursts, pitched sweeps and a short musical
// loop: "click", "shot_generic", "shot_shotgun", "shot_sniper", "shot_thumper", "shot_minigun",
// "shot_slugger", "reload", "step_walk", "step_run", "step_crouch", "step_climb", "jump", "land",
// "hurt", "dino_death" and the loop "menu_music". The same every run. Each clip is made the first
// time it is asked for; the windowed game starts making them all on a thread of its own as it
// opens (prepareAllInBackground), so that neither a scene's first frame nor a first sound waits
// on the synthesis; headless runs make the clips each scene names while it loads (AudioSystem).
class ClipLibrary {
public:
    static constexpr int sampleRate = 44100;

    static const ClipLibrary& shared();

    // Null when there is no clip of that name. Safe from any thread.
    std::shared_ptr<const AudioClip> find(std::string_view name) const;
    bool has(std::string_view name) const;
    // Every clip name, sorted.
    std::vector<std::string> names() const;
    void prepareAll() const;
    // Once per process; a clip asked for meanwhile is made at once or waits for its making.
    void prepareAllInBackground() const;
    // Whether that has been asked: then nobody else needs to make clips ahead.
    bool preparingAll() const { return preparingAll_; }

    ~ClipLibrary();

private:
    struct Recipe {
        std::string name;
        std::vector<float> (*make)();
    };
    ClipLibrary();
    const Recipe* recipe(std::string_view name) const;

    // One per recipe: a clip asked for while another is being made does not wait for that one.
    struct Made {
        std::once_flag once;
        std::shared_ptr<const AudioClip> clip;
    };

    std::vector<Recipe> recipes_;
    std::unique_ptr<Made[]> made_;
    mutable std::once_flag preparing_;
    mutable std::atomic<bool> preparingAll_{false};
    mutable std::thread preparer_;
};

} // namespace dh
