/*
 * Keeps the list of playing voices on the game's side and mirrors it to a backend by voice id.
 * play() and stop() tell the backend at once, while pauses and changed source settings wait for
 * step(). Each step drops voices whose source is gone, sends what differs from the last state
 * sent, moves positions on by the frame time, ends finished voices and commits. Positions come
 * from the game clock and never from the backend, so playback queries work the same when silent.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/FieldScan.h"
#include "platform/Registry.h"
#include "platform/StringHash.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/NullAudioBackend.h"

namespace dh {

namespace {
// The constant exists to run the registration during static initialization.
const bool registered =
    World::registerSystem(typeid(AudioSystem), [] { return std::make_unique<AudioSystem>(); });

// NaN would pass through clamp, so a value that is not finite falls back to normal speed. The
// range matches the mixer's, which keeps the positions counted here in step with what is heard.
float clampedPitch(float pitch) {
    return std::isfinite(pitch) ? std::clamp(pitch, 0.1f, 4.0f) : 1.0f;
}
// A value that is not finite becomes silence rather than a burst of noise.
float clampedVolume(float volume) {
    return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}
} // namespace

AudioSystem::AudioSystem() : backend_(std::make_unique<NullAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    // The old backend is told to stop and commits before it is destroyed; the new one then gets
    // the same voices under the same ids.
    for (const Voice& v : voices_)
        backend_->stop(v.id);
    backend_->commit();
    backend_ = std::move(backend);
    for (Voice& v : voices_)
        backend_->start(v.id, v.clip, v.sent);
    // No gain computed in step() is -1, so the next step is sure to send the gain to the new
    // backend.
    sentGain_ = -1;
}

// A source at volume 0.5 with a one-shot scale of 0.8 gives 0.4. One-shots never loop, whatever
// the source says. suspended_ pauses what the backend plays but leaves v.paused alone, so
// isPaused() does not report it.
AudioBackend::VoiceState AudioSystem::stateOf(const Voice& v, const AudioSource& source) const {
    return {clampedVolume(source.volume * v.volumeScale), clampedPitch(source.pitch),
            !v.oneShot && source.loop, v.paused || suspended_};
}

void AudioSystem::play(AudioSource& source, std::shared_ptr<const AudioClip> clip, bool oneShot,
                       float volumeScale) {
    // A source has at most one main voice, so a new one replaces it, while one-shots pile up
    // freely. The stop goes out before the erase, which loses the id.
    if (!oneShot) {
        for (const Voice& v : voices_)
            if (!v.oneShot && v.source.get() == &source) backend_->stop(v.id);
        std::erase_if(voices_, [&](const Voice& v) { return !v.oneShot && v.source.get() == &source; });
    }
    Voice v{nextId_++, Ref<AudioSource>(&source), std::move(clip), oneShot, volumeScale, false, 0.0, {}};
    // Remembering the state sent spares step() an update that says nothing new.
    v.sent = stateOf(v, source);
    backend_->start(v.id, v.clip, v.sent);
    voices_.push_back(std::move(v));
}

void AudioSystem::stop(const AudioSource& source) {
    for (const Voice& v : voices_)
        if (v.source.get() == &source) backend_->stop(v.id);
    std::erase_if(voices_, [&](const Voice& v) { return v.source.get() == &source; });
}

// Only sets the flag; the backend hears of it in the next step(), when stateOf() differs from
// v.sent. Voices started later are not paused by it.
void AudioSystem::setPaused(const AudioSource& source, bool paused) {
    for (Voice& v : voices_)
        if (v.source.get() == &source) v.paused = paused;
}

// Can be true together with isPaused(): a one-shot started after a pause sounds while the main
// clip waits.
bool AudioSystem::isPlaying(const AudioSource& source) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.source.get() == &source && !v.paused; });
}

bool AudioSystem::isPaused(const AudioSource& source) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.source.get() == &source && v.paused; });
}

// Counts the main voice only, in seconds of the clip; 0 once it has ended.
float AudioSystem::position(const AudioSource& source) const {
    for (const Voice& v : voices_)
        if (!v.oneShot && v.source.get() == &source) return static_cast<float>(v.position);
    return 0;
}

void AudioSystem::addListener(AudioListener& listener) {
    listeners_.emplace_back(&listener);
}

bool AudioSystem::audible() const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [](const Ref<AudioListener>& l) { return l && l->isActiveAndEnabled(); });
}

// Must run before step() uses *v.source, which needs a living source.
void AudioSystem::dropGone() {
    std::erase_if(listeners_, [](const Ref<AudioListener>& l) { return l.gone(); });
    for (const Voice& v : voices_)
        if (v.source.gone()) backend_->stop(v.id);
    std::erase_if(voices_, [](const Voice& v) { return v.source.gone(); });
}

void AudioSystem::step(World& world) {
    dropGone();
    const float gain = audible() ? 1.0f : 0.0f;
    // Exact comparison is enough here, as the gain is only ever 0, 1 or the -1 marker.
    if (gain != sentGain_) {
        backend_->setGain(gain);
        sentGain_ = gain;
    }
    const double elapsed = world.clock().frameTime;
    for (Voice& v : voices_) {
        const AudioBackend::VoiceState state = stateOf(v, *v.source);
        if (!(state == v.sent)) {
            backend_->update(v.id, state);
            v.sent = state;
        }
        // Pitch speeds up the clock too: half a second at pitch 2 covers one second of the clip.
        if (!state.paused) v.position += elapsed * state.pitch;
    }
    std::erase_if(voices_, [&](Voice& v) {
        const double length = v.clip->length();
        if (v.position < length) return false;
        // A loop at 2.3 seconds of a 2 second clip goes on from 0.3. The length test keeps fmod
        // from dividing by zero, so an empty clip ends even when looping. Switching loop off lets
        // the current pass play out.
        if (v.sent.loop && length > 0) {
            v.position = std::fmod(v.position, length);
            return false;
        }
        // Calls finished() rather than stop(), so a backend running slightly behind the game clock
        // may play the last moments.
        backend_->finished(v.id);
        return true;
    });
    backend_->commit();
}

// Goes by value, not by field name: any string or string list entry that equals a clip name
// counts, once. Sorting makes the result independent of the scan order.
std::vector<std::string> AudioSystem::clipsNamedIn(const World& world) {
    const ClipLibrary& clips = ClipLibrary::shared();
    StringSet seen;
    std::vector<std::string> out;
    auto note = [&](const std::string& name) {
        if (!name.empty() && clips.has(name) && seen.insert(name).second) out.push_back(name);
    };
    forEachField(world, [&](Component& c, const FieldInfo& f) {
        if (f.valueType == typeid(std::string))
            note(*static_cast<const std::string*>(f.address(c)));
        else if (f.valueType == typeid(std::vector<std::string>))
            for (const std::string& name : *static_cast<const std::vector<std::string>*>(f.address(c)))
                note(name);
    });
    std::sort(out.begin(), out.end());
    return out;
}

void AudioSystem::sceneLoaded(World& world) {
    // The window makes every clip on a thread of its own from the start; the load need not wait.
    if (ClipLibrary::shared().preparingAll()) return;
    // The result is dropped; the lookup is done so that the clip is ready before its first play.
    for (const std::string& name : clipsNamedIn(world))
        ClipLibrary::shared().find(name);
}

// Commits at once, so the stops reach the backend without waiting for another step.
void AudioSystem::sceneUnloaded(World&) {
    dropGone();
    backend_->commit();
}

} // namespace dh
