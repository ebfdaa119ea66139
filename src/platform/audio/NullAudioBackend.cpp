/*
 * Keeps each voice in a map from start() until stop(), so that headless runs can read back what
 * would be sounding.
 */
#include "platform/audio/NullAudioBackend.h"

namespace dh {

void NullAudioBackend::start(std::uint32_t voice, std::shared_ptr<const AudioClip> clip,
                             const VoiceState& state) {
    voices_[voice] = {std::move(clip), state};
}

void NullAudioBackend::update(std::uint32_t voice, const VoiceState& state) {
    // An update for a voice not in the map is dropped rather than inserted.
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.state = state;
}

void NullAudioBackend::stop(std::uint32_t voice) {
    voices_.erase(voice);
}

std::size_t NullAudioBackend::audibleVoices() const {
    if (gain_ <= 0) return 0;
    std::size_t n = 0;
    for (const auto& [id, v] : voices_)
        if (!v.state.paused && v.state.volume > 0) ++n;
    return n;
}

} // namespace dh
