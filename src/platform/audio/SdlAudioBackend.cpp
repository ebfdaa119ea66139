/*
 * Carries voice changes from the main thread to SDL's audio callback through three vectors. Calls
 * append to queued_ without a lock, commit() moves them to handedOver_ under mutex_, and the
 * callback swaps that batch into taken_ and applies it in order before mixing. A change that is
 * queued but not committed is never heard.
 */
#include "platform/audio/SdlAudioBackend.h"

#include <SDL.h>

#include "platform/audio/ClipLibrary.h"

namespace dh {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    SDL_AudioSpec want{};
    want.freq = ClipLibrary::sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioBackend::callback;
    want.userdata = backend.get();
    SDL_AudioSpec have{};
    // Only the frequency may differ from the request, so the callback can count on stereo floats
    // while the mixer is built for have.freq.
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        // The subsystem stays up until exit: quitting it joins ALSA's device-watching thread,
        // which sleeps a tenth of a second between looks, and that wait would hold up the start.
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    backend->mixer_ = std::make_unique<AudioMixer>(have.freq);
    backend->device_ = device;
    // SDL opens a device paused. Unpausing it last keeps the callback from running before mixer_
    // exists.
    SDL_PauseAudioDevice(device, 0);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_); // waits for a running callback
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::start(std::uint32_t voice, std::shared_ptr<const AudioClip> clip,
                            const VoiceState& state) {
    queued_.push_back({Command::Kind::Start, voice, std::move(clip), state});
}

void SdlAudioBackend::update(std::uint32_t voice, const VoiceState& state) {
    queued_.push_back({Command::Kind::Update, voice, nullptr, state});
}

void SdlAudioBackend::stop(std::uint32_t voice) {
    queued_.push_back({Command::Kind::Stop, voice, nullptr, {}});
}

void SdlAudioBackend::setGain(float gain) {
    queued_.push_back({Command::Kind::Gain, 0, nullptr, {}, gain});
}

void SdlAudioBackend::commit() {
    if (queued_.empty()) return;
    std::lock_guard lock(mutex_);
    handedOver_.insert(handedOver_.end(), std::make_move_iterator(queued_.begin()),
                       std::make_move_iterator(queued_.end()));
    queued_.clear();
}

void SdlAudioBackend::callback(void* self, std::uint8_t* stream, int bytes) {
    auto* b = static_cast<SdlAudioBackend*>(self);
    // A batch missed here stays in handedOver_, and later commits append behind it, so the order
    // holds.
    if (b->mutex_.try_lock()) {
        b->taken_.swap(b->handedOver_);
        b->mutex_.unlock();
        for (Command& c : b->taken_) {
            switch (c.kind) {
            case Command::Kind::Start:
                b->mixer_->start(c.voice, std::move(c.clip), c.state);
                break;
            case Command::Kind::Update:
                b->mixer_->update(c.voice, c.state);
                break;
            case Command::Kind::Stop:
                b->mixer_->stop(c.voice);
                break;
            case Command::Kind::Gain:
                b->mixer_->setGain(c.gain);
                break;
            }
        }
        // Clearing keeps the capacity, which the next swap hands back to handedOver_ for reuse.
        b->taken_.clear();
    }
    // A stereo frame is two floats, 8 bytes, so 8192 bytes ask for 1024 frames.
    b->mixer_->mix(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / (2 * sizeof(float)));
}

} // namespace dh
