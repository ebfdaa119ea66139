#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace dh {

// Where sound goes: the speakers (SdlAudioBackend) or nowhere (NullAudioBackend, headless runs).
// The AudioSystem owns the playback state on the main thread and tells the backend what to mix:
// voices by id, each a clip with its volume, pitch, loop and pause, and one overall gain (0 while
// no audio listener hears). Chosen when the program starts, never by #ifdef.
class AudioBackend {
public:
    struct VoiceState {
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        bool paused = false;
        friend bool operator==(const VoiceState&, const VoiceState&) = default;
    };

    virtual ~AudioBackend() = default;
    virtual std::string_view name() const = 0;

    virtual void start(std::uint32_t voice, std::shared_ptr<const AudioClip> clip,
                       const VoiceState& state) = 0;
    virtual void update(std::uint32_t voice, const VoiceState& state) = 0;
    virtual void stop(std::uint32_t voice) = 0;
    // The voice has played to its end by the game's clock. A backend that plays in its own time
    // lets it finish there instead of cutting its last moments.
    virtual void finished(std::uint32_t voice) { stop(voice); }
    virtual void setGain(float gain) = 0;
    // The end of a frame's changes: a backend on another thread takes them over here, together.
    virtual void commit() {}

    // "null", or "sdl" (the window's device, every clip made on a thread of its own; falls back to null
    // with one log line when no device opens). An unknown name is null too.
    static std::unique_ptr<AudioBackend> create(std::string_view name);
};

} // namespace dh
