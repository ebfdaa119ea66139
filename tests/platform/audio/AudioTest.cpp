/*
 * Checks sound playback at the level of game objects: sources, the listener, the clip library and
 * the choice of backend. The AudioTest fixture puts a NullAudioBackend under the world's
 * AudioSystem, so a test can start a source, step the world by a known time and then read which
 * voices the backend holds. Expected durations come from the clips' own lengths, so the timing
 * checks follow a clip that is made longer or shorter. The later tests cover the shared
 * ClipLibrary, the clips a scene makes ready as it loads, and the SDL backend on a dummy driver.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/Behaviour.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/NullAudioBackend.h"

namespace dh {
namespace {

constexpr float dt = 1.0f / 60;

class AudioTest : public ::testing::Test {
protected:
    // The raw backend pointer has to be taken before the move, because the unique_ptr is null
    // afterwards and the audio system then owns the backend. The log is cleared here so that a
    // test can count its lines from zero.
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        auto owned = std::make_unique<NullAudioBackend>();
        backend = owned.get();
        world.system<AudioSystem>()->setBackend(std::move(owned));
        ears = world.createObject("Ears")->add<AudioListener>();
        btn = world.createObject("Btn");
        source = btn->add<AudioSource>();
        source->clip = "reload";
    }
    // Advances the world in whole steps, rounded to the nearest: 0.1 s is 6 steps and 0.05 s is 3.
    // Rounding matters because a quotient such as 11.9999 would lose a step if it were cut off.
    void run(float seconds) {
        const int n = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < n; ++i)
            world.step(dt);
    }
    // The result of find() is used without a check, so the name must be one the library knows.
    static float length(const char* clip) { return ClipLibrary::shared().find(clip)->length(); }

    // The fixture is built anew for each test, so voices and events do not carry over; the
    // pointers below refer into this world.
    World world;
    NullAudioBackend* backend = nullptr;
    AudioListener* ears = nullptr;
    SceneObject* btn = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, PlayIsRecordedAndEndsWithItsClip) {
    source->play();
    EXPECT_TRUE(source->isPlaying());
    // This has to be fatal, since back() on an empty list is undefined.
    ASSERT_FALSE(world.events().empty());
    const auto& e = world.events().back();
    EXPECT_EQ(e["kind"], "sound");
    EXPECT_EQ(e["object"], "Btn");
    EXPECT_EQ(e["clip"], "reload");
    ASSERT_EQ(backend->voices().size(), 1u);
    EXPECT_EQ(backend->voices().begin()->second.clip->name(), "reload");

    // Stops 0.05 s short of the end, then runs 0.1 s to land 0.05 s past it. Three steps of margin
    // on either side absorb the rounding in run().
    run(length("reload") - 0.05f);
    EXPECT_TRUE(source->isPlaying());
    run(0.1f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(backend->voices().empty());
}

TEST_F(AudioTest, PitchSetsHowLongAClipPlays) {
    // Pitch divides the duration: 0.5 doubles it and 2 halves it. One source is reused, so each
    // round must have ended before the next begins.
    for (float pitch : {0.5f, 1.0f, 2.0f}) {
        source->pitch = pitch;
        source->play();
        const float lasts = length("reload") / pitch;
        run(lasts - 0.05f);
        EXPECT_TRUE(source->isPlaying()) << pitch;
        run(0.1f);
        EXPECT_FALSE(source->isPlaying()) << pitch;
    }
}

TEST_F(AudioTest, LoopsPlayOnUntilStopped) {
    source->clip = "click";
    source->loop = true;
    source->play();
    run(1.0f);
    EXPECT_TRUE(source->isPlaying());
    // The position wraps at the end of the clip; without that it would read about 1 s here, beyond
    // the length of the click.
    EXPECT_LT(source->time(), length("click"));
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(backend->voices().empty());
}

TEST_F(AudioTest, PauseHoldsThePlaceUntilUnpaused) {
    source->play();
    run(0.2f);
    source->pause();
    run(2.0f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    // The tolerance is a little over one step (0.0167 s), while the 2 s spent paused would miss it
    // by far.
    EXPECT_NEAR(source->time(), 0.2f, 0.02f);
    // A paused voice stays in the backend's map with its flag set; it just no longer counts as
    // audible.
    EXPECT_TRUE(backend->voices().begin()->second.state.paused);
    EXPECT_EQ(backend->audibleVoices(), 0u);
    source->unPause();
    // 0.2 s were played before the pause, so this reaches 0.05 s before the end and the next run
    // passes it by 0.05 s.
    run(length("reload") - 0.25f);
    EXPECT_TRUE(source->isPlaying());
    run(0.1f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, OneShotsPlayOverTheClipAndEndOnTheirOwn) {
    source->clip = "menu_music";
    source->loop = true;
    source->play();
    source->playOneShot("shot_minigun");
    source->playOneShot("shot_minigun", 0.5f);
    // One looping clip and two one-shots, each with a voice of its own.
    EXPECT_EQ(backend->voices().size(), 3u);
    EXPECT_EQ(world.events().back()["clip"], "shot_minigun");
    // Long enough for both shots to finish, which leaves the loop as the single voice.
    run(0.5f);
    EXPECT_EQ(backend->voices().size(), 1u);
    EXPECT_TRUE(source->isPlaying());
    // play() replaces the clip but leaves one-shots alone; stop() ends everything.
    source->playOneShot();
    source->play();
    // The loop and the new one-shot make two; play() swaps the loop's voice for a fresh one, so
    // the count stays at two.
    EXPECT_EQ(backend->voices().size(), 2u);
    source->stop();
    EXPECT_TRUE(backend->voices().empty());
}

TEST_F(AudioTest, ADisabledListenerSilencesEverything) {
    source->play();
    world.step(dt);
    EXPECT_EQ(backend->gain(), 1.0f);
    EXPECT_EQ(backend->audibleVoices(), 1u);

    // Silence comes from the backend's gain, not from stopping voices, so a source keeps its place
    // while nobody hears it. Each change is followed by a step before the gain is read.
    ears->setEnabled(false);
    world.step(dt);
    EXPECT_EQ(backend->gain(), 0.0f);
    EXPECT_EQ(backend->audibleVoices(), 0u);
    EXPECT_TRUE(source->isPlaying()) << "sources play on, unheard";

    ears->setEnabled(true);
    world.step(dt);
    EXPECT_EQ(backend->gain(), 1.0f);
    // The second way to lose the listener: the component is still enabled, but its object is not
    // active.
    ears->object()->setActive(false);
    world.step(dt);
    EXPECT_EQ(backend->gain(), 0.0f) << "a listener on an inactive object hears nothing";
}

TEST_F(AudioTest, PlayOnStartFollowsEnablingAndActivation) {
    SceneObject* music = world.createObject("bgMusic");
    // The object is switched off before the source is added, so setting playOnStart must not start
    // anything by itself.
    music->setActive(false);
    auto* bg = music->add<AudioSource>();
    bg->clip = "menu_music";
    bg->loop = true;
    bg->playOnStart = true;
    EXPECT_FALSE(bg->isPlaying());
    music->setActive(true);
    EXPECT_TRUE(bg->isPlaying());
    EXPECT_EQ(world.events().back()["object"], "bgMusic");
    // No step runs between these calls and their checks: switching the component or its object off
    // or on has to take effect at once.
    bg->setEnabled(false);
    EXPECT_FALSE(bg->isPlaying());
    bg->setEnabled(true);
    EXPECT_TRUE(bg->isPlaying());
    music->setActive(false);
    EXPECT_FALSE(bg->isPlaying());
    world.destroy(music);
    world.step(dt);
    EXPECT_EQ(world.system<AudioSystem>()->voiceCount(), 0u);
}

TEST_F(AudioTest, SourcesThatCannotPlayLogOnceAndRecordNothing) {
    const auto before = world.events().size();
    source->setEnabled(false);
    source->play();
    // Four refused calls for two different reasons must give two log lines, so the repeat of each
    // reason stays quiet.
    source->play();
    source->setEnabled(true);
    source->clip = "no_such_clip";
    source->play();
    source->play();
    EXPECT_EQ(world.events().size(), before);
    EXPECT_FALSE(source->isPlaying());
    const auto lines = Log::recent();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Btn"), std::string::npos);
    EXPECT_NE(lines[1].find("no_such_clip"), std::string::npos);
}

TEST(AudioSceneTest, AnUnknownClipRefusesTheLoad) {
    World world;
    std::string error;
    EXPECT_FALSE(world.loadSceneText(
        "menu.json",
        R"({"objects": [{"name": "bgMusic", "components": [{"type": "AudioSource", "clip": "musik"}]}]})",
        &error));
    // The message has to lead an author to the spot: file, object, component, then field and
    // value.
    for (const char* part : {"menu.json", "bgMusic", "AudioSource", "clip: no clip 'musik'"})
        EXPECT_NE(error.find(part), std::string::npos) << error;
}

TEST(ClipLibraryTest, EveryClipIsThereAudibleAndOfASensibleLength) {
    const ClipLibrary& lib = ClipLibrary::shared();
    const char* effects[] = {"click",        "shot_generic", "shot_shotgun", "shot_sniper",
                             "shot_thumper", "shot_minigun", "shot_slugger", "reload",
                             "step_walk",    "step_run",     "step_crouch",  "step_climb",
                             "jump",         "land",         "hurt",         "dino_death"};
    // Peak is the largest absolute sample and rms the root of the mean square: samples 0.5 and
    // -0.5 give 0.5 for both. The sum is kept in double so that many small squares are not lost.
    auto measure = [](const AudioClip& c, float& peak, float& rms) {
        double sum = 0;
        peak = 0;
        for (float x : c.samples()) {
            peak = std::max(peak, std::abs(x));
            sum += double(x) * x;
        }
        rms = static_cast<float>(std::sqrt(sum / double(c.samples().size())));
    };
    for (const char* name : effects) {
        auto clip = lib.find(name);
        ASSERT_TRUE(clip) << name;
        float peak = 0, rms = 0;
        measure(*clip, peak, rms);
        EXPECT_GT(clip->length(), 0.03f) << name;
        EXPECT_LT(clip->length(), 2.0f) << name;
        EXPECT_GT(rms, 0.01f) << name;
        EXPECT_LE(peak, 1.0f) << name;
        // A sound fades out: its last sample is no click.
        EXPECT_LT(std::abs(clip->samples().back()), 0.01f) << name;
    }
    auto music = lib.find("menu_music");
    ASSERT_TRUE(music);
    float peak = 0, rms = 0;
    measure(*music, peak, rms);
    EXPECT_GT(music->length(), 5.0f);
    EXPECT_LT(music->length(), 40.0f);
    EXPECT_GT(rms, 0.05f);
    EXPECT_LE(peak, 1.0f);
    // The loop has no seam: the end leads into the start without a jump.
    EXPECT_LT(std::abs(music->samples().back() - music->samples().front()), 0.05f);
    // The 16 effects plus the music make 17, so a clip added to the library must also be added to
    // the list above.
    EXPECT_EQ(lib.names().size(), std::size(effects) + 1);
    EXPECT_EQ(lib.find("nothing"), nullptr);
}

// The window makes the clips on a thread of its own while the game may already ask for them: each
// clip is made once, whichever side asks first.
TEST(ClipLibraryTest, MakingInTheBackgroundGivesTheSameClipsOnce) {
    const ClipLibrary& lib = ClipLibrary::shared();
    lib.prepareAllInBackground();
    // The second call is deliberate: asking again must neither fail nor make the clips anew.
    lib.prepareAllInBackground();
    std::vector<std::shared_ptr<const AudioClip>> asked;
    // These lookups may overlap the background work, which is the case under test.
    for (const std::string& name : lib.names())
        asked.push_back(lib.find(name));
    lib.prepareAll();
    const auto names = lib.names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        ASSERT_TRUE(asked[i]) << names[i];
        // Compares pointers, not samples: a clip made twice would fail here even if both copies
        // sounded the same.
        EXPECT_EQ(lib.find(names[i]), asked[i]) << names[i];
    }
}

// A behaviour that keeps what it plays in a text and a list of texts, as the game's do.
class Jukebox : public Behaviour {
public:
    std::string next;
    std::vector<std::string> playlist;
};

// Every clip a scene can play is made while it loads, so no first shot or first kill waits on its
// synthesis: what its sources, its guns (their defaults too) and any text or list of texts name, on
// inactive objects as well; texts that name no clip are left out.
TEST(ClipPreparationTest, AScenesFieldsNameTheClipsItsLoadMakes) {
    World world;
    std::string error;
    ASSERT_TRUE(world.loadSceneText("Clips", R"({"objects": [
        {"name": "Btn", "components": [{"type": "AudioSource", "clip": "click"}]},
        {"name": "Holster", "active": false, "children": [{"name": "Gun", "components": [{"type": "Sniper"}]}]},
        {"name": "Box", "components": [{"type": "Jukebox", "next": "no such clip",
                                        "playlist": ["hurt", "", "click", "jump"]}]}]})",
                                    &error))
        << error;
    // The order and the single "click" count: it is named by the source and by the playlist but
    // listed once. "hurt" and "jump" come from the playlist, "reload" and "shot_sniper" from the
    // inactive Sniper's defaults, while the empty text and "no such clip" drop out.
    EXPECT_EQ(AudioSystem::clipsNamedIn(world),
              (std::vector<std::string>{"click", "hurt", "jump", "reload", "shot_sniper"}));
}

TEST(AudioBackendTest, UnknownBackendsFallBackToSilence) {
    Log::setEcho(false);
    Log::clear();
    EXPECT_EQ(AudioBackend::create("null")->name(), "null");
    EXPECT_TRUE(Log::recent().empty());
    // An unknown name still yields a usable backend, at the price of one log line; asking for
    // "null" outright logs nothing.
    EXPECT_EQ(AudioBackend::create("speakers")->name(), "null");
    EXPECT_EQ(Log::recent().size(), 1u);
}

TEST(AudioBackendTest, TheSdlBackendOpensAndClosesADevice) {
    // Must be set before the backend is created, as SDL reads the variable when it opens its audio
    // driver. The 1 overwrites a value already in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto backend = AudioBackend::create("sdl");
    // SDL's dummy driver is always there: falling back to silence here is a fault.
    ASSERT_EQ(backend->name(), "sdl");
    backend->setGain(1);
    backend->start(1, ClipLibrary::shared().find("click"), {});
    backend->commit();
    backend->stop(1);
    backend->commit();
    // Destroys the backend inside the test, so a hang or crash on closing the device shows up
    // here.
    backend.reset();
}

} // namespace

// Ties the names used in scene JSON to the members; the scene text in ClipPreparationTest needs
// both fields to load.
DH_REGISTER(Jukebox) {
    t.field("next", &Jukebox::next).field("playlist", &Jukebox::playlist);
}

} // namespace dh
