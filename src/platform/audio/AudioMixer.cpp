/*
 * Sums the voices into a stereo buffer, then applies the gliding gain and a soft limit. start(),
 * update(), stop() and setGain() only change what the next mix() reads. There is no lock here, so
 * the caller must keep these calls from overlapping.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace dh {

namespace {
// Above this the output bends smoothly toward 1 instead of clipping.
constexpr float knee = 0.8f;

float limit(float x) {
    const float a = std::abs(x);
    if (a <= knee) return x;
    const float bent = knee + (1.0f - knee) * std::tanh((a - knee) / (1.0f - knee));
    return x < 0 ? -bent : bent;
}
} // namespace

AudioMixer::AudioMixer(int outputRate) : outputRate_(std::max(1, outputRate)) {
    voices_.reserve(64);
}

void AudioMixer::start(std::uint32_t voice, std::shared_ptr<const AudioClip> clip,
                       const AudioBackend::VoiceState& state) {
    // An id names one voice at most, so starting it again replaces it. Empty clips are turned away
    // because mix() reads s[k] and wraps by the clip size.
    stop(voice);
    if (clip && !clip->samples().empty()) voices_.push_back({voice, std::move(clip), 0.0, state});
}

void AudioMixer::update(std::uint32_t voice, const AudioBackend::VoiceState& state) {
    for (Voice& v : voices_)
        if (v.id == voice) v.state = state;
}

void AudioMixer::stop(std::uint32_t voice) {
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void AudioMixer::setGain(float gain) {
    gain_ = std::clamp(gain, 0.0f, 1.0f);
}

void AudioMixer::mix(float* out, std::size_t frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    for (Voice& v : voices_) {
        if (v.state.paused) continue;
        const std::vector<float>& s = v.clip->samples();
        const double size = static_cast<double>(s.size());
        // Clip samples per output frame: a 22050 Hz clip at pitch 2 on a 44100 Hz output steps by
        // exactly 1.
        const double step =
            static_cast<double>(v.clip->sampleRate()) / outputRate_ * std::clamp(v.state.pitch, 0.1f, 4.0f);
        const float volume = std::clamp(v.state.volume, 0.0f, 1.0f);
        for (std::size_t i = 0; i < frames; ++i) {
            if (v.position >= size) {
                if (!v.state.loop) break;
                // Wrapping keeps the fraction past the end, so a loop stays in time.
                v.position = std::fmod(v.position, size);
            }
            const auto k = static_cast<std::size_t>(v.position);
            const float frac = static_cast<float>(v.position - static_cast<double>(k));
            // Past the last sample, a loop blends into its first one and other clips toward
            // silence.
            const float next = k + 1 < s.size() ? s[k + 1] : (v.state.loop ? s[0] : 0.0f);
            const float x = volume * (s[k] + (next - s[k]) * frac);
            out[2 * i] += x;
            out[2 * i + 1] += x;
            v.position += step;
        }
    }
    std::erase_if(voices_, [](const Voice& v) {
        return !v.state.loop && v.position >= static_cast<double>(v.clip->samples().size());
    });
    // The gain glides over about 10 ms.
    const float glide = 1.0f - std::exp(-1.0f / (0.01f * static_cast<float>(outputRate_)));
    // currentGain_ lives on between calls, so a glide carries over from one buffer to the next.
    // The gain comes before the limit, which therefore acts on the level actually heard.
    for (std::size_t i = 0; i < frames; ++i) {
        currentGain_ += glide * (gain_ - currentGain_);
        out[2 * i] = limit(out[2 * i] * currentGain_);
        out[2 * i + 1] = limit(out[2 * i + 1] * currentGain_);
    }
}

} // namespace dh
