#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"

namespace dh {

// The sound device through SDL. The main thread queues the frame's changes and hands them over in
// commit(); the device's callback takes them (without waiting when the main thread holds the
// lock: they then arrive with the next callback) and mixes.
class SdlAudioBackend : public AudioBackend {
public:
    // Opens the default device; null with the reason in `error` when there is none.
    static std::unique_ptr<SdlAudioBackend> open(std::string* error);
    ~SdlAudioBackend() override;

    std::string_view name() const override { return "sdl"; }
    void start(std::uint32_t voice, std::shared_ptr<const AudioClip> clip, const VoiceState& state) override;
    void update(std::uint32_t voice, const VoiceState& state) override;
    void stop(std::uint32_t voice) override;
    void finished(std::uint32_t) override {}
    void setGain(float gain) override;
    void commit() override;

private:
    SdlAudioBackend() = default;
    static void callback(void* self, std::uint8_t* stream, int bytes);

    struct Command {
        enum class Kind { Start, Update, Stop, Gain } kind;
        std::uint32_t voice = 0;
        std::shared_ptr<const AudioClip> clip;
        VoiceState state;
        float gain = 0;
    };
    std::vector<Command> queued_; // main thread
    std::mutex mutex_;
    std::vector<Command> handedOver_; // guarded by mutex_
    std::vector<Command> taken_;      // callback thread
    std::unique_ptr<AudioMixer> mixer_;
    std::uint32_t device_ = 0;
};

} // namespace dh
