#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/World.h"
#include "platform/audio/AudioBackend.h"

namespace dh {

class AudioListener;
class AudioSource;

// The playback state of every sounding source, kept on the main thread: which clip each plays,
// how far it has got (advanced each frame by the real frame time times the pitch: sound goes on
// while the game is paused), pause and loop. The backend hears of every change; a clip that has
// played through without looping ends here, so isPlaying() turns false. The gain is 1 while some
// listener is enabled on an active object, else 0.
class AudioSystem : public WorldSystem {
public:
    AudioSystem();
    ~AudioSystem() override;

    // The backend is the null one until the program picks another (the window picks "sdl").
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }

    // Used by AudioSource.
    void play(AudioSource& source, std::shared_ptr<const AudioClip> clip, bool oneShot, float volumeScale);
    void stop(const AudioSource& source);
    void setPaused(const AudioSource& source, bool paused);
    bool isPlaying(const AudioSource& source) const;
    bool isPaused(const AudioSource& source) const;
    float position(const AudioSource& source) const;

    // Listeners join when they are created.
    void addListener(AudioListener& listener);
    bool audible() const;
    // Holds every sound where it is (an ad covers the screen) and lets it go on afterwards.
    void setSuspended(bool suspended) { suspended_ = suspended; }
    bool suspended() const { return suspended_; }
    std::size_t voiceCount() const { return voices_.size(); }

    void step(World& world) override;
    void sceneUnloaded(World& world) override;
    // Makes every clip of clipsNamedIn, so no first shot or first kill waits on its synthesis.
    void sceneLoaded(World& world) override;
    // The clips the text fields of the world's components name, on inactive objects too (a
    // source's clip, a gun's shot sound, a list of hurt sounds), sorted.
    static std::vector<std::string> clipsNamedIn(const World& world);
    int order() const override { return 30; }

private:
    struct Voice {
        std::uint32_t id;
        Ref<AudioSource> source;
        std::shared_ptr<const AudioClip> clip;
        bool oneShot;
        float volumeScale;
        bool paused = false;
        double position = 0; // seconds into the clip
        AudioBackend::VoiceState sent;
    };
    AudioBackend::VoiceState stateOf(const Voice& v, const AudioSource& source) const;
    void dropGone();

    std::unique_ptr<AudioBackend> backend_;
    std::vector<Voice> voices_;
    std::vector<Ref<AudioListener>> listeners_;
    std::uint32_t nextId_ = 1;
    float sentGain_ = -1;
    bool suspended_ = false;
};

} // namespace dh
