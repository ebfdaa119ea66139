/*
 * Forwards playback calls to the world's AudioSystem, which holds the voices; the source itself
 * keeps only its settings and what it has already logged. play() and playOneShot() both go through
 * start(). Without a system, commands do nothing and queries answer false or 0.
 */
#include "platform/audio/AudioSource.h"

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipLibrary.h"

namespace dh {

// The object is checked first, since world() is needed only once the object is in one.
AudioSystem* AudioSource::system() const {
    return object() && object()->inWorld() ? world().system<AudioSystem>() : nullptr;
}

// Returns true only if a voice was started. Being switched off is logged once per source and a
// missing clip once per name, so a gun firing every few frames cannot flood the log.
bool AudioSource::start(std::string_view clipName, bool oneShot, float volumeScale) {
    AudioSystem* system = this->system();
    if (!system) return false;
    // Guns and footsteps start sounds every few frames: the object's path is spelled once, and only
    // what is logged builds a line.
    const std::string path = object()->path();
    const auto where = [&] { return "AudioSource on '" + path + "'"; };
    if (!isActiveAndEnabled()) {
        if (!reportedOff_) Log::line(where() + ": disabled or inactive, nothing plays");
        reportedOff_ = true;
        return false;
    }
    auto c = ClipLibrary::shared().find(clipName);
    if (!c) {
        if (reportedClips_.emplace(clipName).second)
            Log::line(where() + ": no clip '" + std::string(clipName) + "'");
        return false;
    }
    system->play(*this, std::move(c), oneShot, volumeScale);
    // Recorded only after the voice starts, so failed attempts leave no "sound" event.
    world().recordEvent("sound", {{"object", path}, {"clip", std::string(clipName)}});
    return true;
}

void AudioSource::play() {
    start(clip, false, 1);
}

void AudioSource::playOneShot(std::string_view clipName, float volumeScale) {
    start(clipName.empty() ? std::string_view(clip) : clipName, true, volumeScale);
}

// Pauses the one-shots of this source too, not just its main clip.
void AudioSource::pause() {
    if (auto* s = system()) s->setPaused(*this, true);
}

void AudioSource::unPause() {
    if (auto* s = system()) s->setPaused(*this, false);
}

void AudioSource::stop() {
    if (auto* s = system()) s->stop(*this);
}

bool AudioSource::isPlaying() const {
    auto* s = system();
    return s && s->isPlaying(*this);
}

bool AudioSource::isPaused() const {
    auto* s = system();
    return s && s->isPaused(*this);
}

float AudioSource::time() const {
    auto* s = system();
    return s ? s->position(*this) : 0.0f;
}

void AudioSource::onActivate() {
    if (playOnStart) play();
}

// Ends one-shots as well, since stop() removes each voice of this source.
void AudioSource::onDeactivate() {
    stop();
}

// An empty clip is allowed, as playOneShot() can name its own. The ranges are written as negated
// tests so that NaN, which fails every comparison, is reported too.
std::string AudioSource::validate() const {
    if (!clip.empty() && !ClipLibrary::shared().has(clip)) return "clip: no clip '" + clip + "'";
    if (!(volume >= 0 && volume <= 1)) return "volume: expected 0 to 1";
    if (!(pitch > 0 && pitch <= 4)) return "pitch: expected above 0, at most 4";
    return {};
}

DH_REGISTER(AudioSource) {
    t.field("clip", &AudioSource::clip)
        .field("playOnStart", &AudioSource::playOnStart)
        .field("loop", &AudioSource::loop)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch);
}

} // namespace dh
