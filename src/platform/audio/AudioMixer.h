#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace dh {

// Mixes voices into interleaved stereo float frames at the output rate, with each voice's pitch
// and volume and one overall gain that glides (no click when the listener goes off). Used by one
// thread at a time: the sound device's callback.
class AudioMixer {
public:
    explicit AudioMixer(int outputRate);

    void start(std::uint32_t voice, std::shared_ptr<const AudioClip> clip,
               const AudioBackend::VoiceState& state);
    void update(std::uint32_t voice, const AudioBackend::VoiceState& state);
    void stop(std::uint32_t voice);
    void setGain(float gain);

    // Writes `frames` stereo frames (left, right, left, ...); voices that reach their clip's end
    // without looping leave.
    void mix(float* out, std::size_t frames);
    std::size_t voiceCount() const { return voices_.size(); }

private:
    struct Voice {
        std::uint32_t id;
        std::shared_ptr<const AudioClip> clip;
        double position; // in clip samples
        AudioBackend::VoiceState state;
    };
    int outputRate_;
    std::vector<Voice> voices_;
    float gain_ = 0;
    float currentGain_ = 0;
};

} // namespace dh
