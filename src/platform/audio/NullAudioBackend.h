#pragma once
#include <cstddef>
#include <map>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace dh {

// Plays nothing but keeps what it was told: the live voices with their clips and states, and the
// gain. Headless runs and tests read it back.
class NullAudioBackend : public AudioBackend {
public:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceState state;
    };

    std::string_view name() const override { return "null"; }
    void start(std::uint32_t voice, std::shared_ptr<const AudioClip> clip, const VoiceState& state) override;
    void update(std::uint32_t voice, const VoiceState& state) override;
    void stop(std::uint32_t voice) override;
    void setGain(float gain) override { gain_ = gain; }

    const std::map<std::uint32_t, Voice>& voices() const { return voices_; }
    float gain() const { return gain_; }
    // Voices that would be heard now: live, not paused, with some volume, and a listener on.
    std::size_t audibleVoices() const;

private:
    std::map<std::uint32_t, Voice> voices_;
    float gain_ = 0;
};

} // namespace dh
