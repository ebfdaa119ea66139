#pragma once
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/StringHash.h"

namespace dh {

class AudioSystem;

// Plays a clip of the ClipLibrary by name. Each play is recorded for the sim dump as a "sound"
// event with the object's path and the clip. Sources play only while enabled on an active object:
// disabling or deactivating one stops it, and with `playOnStart` enabling it plays its clip.
//   {"type": "AudioSource", "clip": "menu_music", "loop": true, "playOnStart": true, "volume": 0.6}
class AudioSource : public Component {
public:
    std::string clip;
    bool playOnStart = false;
    bool loop = false;
    float volume = 1; // 0..1
    float pitch = 1;  // playback speed; 2 is an octave up and twice as fast

    // Plays `clip` from its start, replacing what this source played before (its one-shots go on).
    void play();
    // Plays a clip once over whatever plays; empty means this source's own clip.
    void playOneShot(std::string_view clipName = {}, float volumeScale = 1);
    void pause();
    void unPause();
    // Stops everything this source plays.
    void stop();
    // Something of this source sounds now (paused does not count).
    bool isPlaying() const;
    bool isPaused() const;
    // Seconds into the clip that play() started.
    float time() const;

    void onActivate() override;
    void onDeactivate() override;
    std::string validate() const override;

private:
    AudioSystem* system() const;
    bool start(std::string_view clipName, bool oneShot, float volumeScale);
    bool reportedOff_ = false;
    StringSet reportedClips_;
};

} // namespace dh
