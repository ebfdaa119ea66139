#include "app/Play.h"

#include <SDL.h>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "app/PlayerSettings.h"
#include "app/Replay.h"
#include "app/ReplayViewer.h"
#include "app/SessionRecording.h"
#include "app/Services.h"
#include "app/Sim.h"
#include "app/Usage.h"
#include "core/BuildSettings.h"
#include "core/PrefsKeys.h"
#include "core/SceneNames.h"
#include "platform/Log.h"
#include "platform/OutputFile.h"
#include "platform/PrefsStore.h"
#include "platform/World.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/render/Landscape.h"
#include "platform/render/ProgramCache.h"
#include "platform/services/UrlOpener.h"
#include "platform/web/WebClient.h"
#include "platform/window/Window.h"

namespace dh {

namespace {

int fail(int status, const std::string& msg) {
    std::fprintf(stderr, "dinohunt: %s\n", msg.c_str());
    return status;
}

bool number(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, out);
    return r.ec == std::errc() && r.ptr == end && !text.empty();
}

// Peak resident memory of this process in megabytes, from the kernel's own count.
double peakResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

} // namespace

int runPlay(int argc, char** argv) {
    const auto launched = std::chrono::steady_clock::now();
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::optional<int> level, gun, fps, frames;
    std::string scene;
    std::optional<std::string> recordPath, replayPath;
    SimOptions store;
    int width = 1280, height = 720;
    ServiceOptions services;
    std::string error;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        const std::string v = hasValue ? args[i + 1] : std::string();
        int n = 0;
        if (a == "--help" || a == "-h") {
            std::fputs(kPlayUsage, stdout);
            return 0;
        } else if (a == "--level") {
            if (!hasValue || !number(v, n) || n < 1 || n > 20)
                return fail(2, "--level needs a level 1 to 20");
            level = n;
        } else if (a == "--gun") {
            if (!hasValue || !number(v, n) || n < 1 || n > 14) return fail(2, "--gun needs a gun 1 to 14");
            gun = n;
        } else if (a == "--scene") {
            if (!hasValue || v.empty()) return fail(2, "--scene needs a scene name");
            scene = v;
        } else if (a == "--prefs") {
            if (!hasValue || v.empty()) return fail(2, "--prefs needs a file path");
            store.prefsPath = v;
        } else if (a == "--fps") {
            if (!hasValue || !number(v, n) || n < 0 || n > 1000)
                return fail(2, "--fps needs frames per second (0: no cap)");
            fps = n;
        } else if (a == "--frames") {
            if (!hasValue || !number(v, n) || n < 0 || n > 1'000'000'000)
                return fail(2, "--frames needs a number of frames up to a billion (0: until closed)");
            frames = n;
        } else if (a == "--online" || a == "--offline") {
            store.online = a == "--online";
            continue;
        } else if (a == "--config-url") {
            if (!hasValue || !UrlOpener::acceptable(v)) return fail(2, "--config-url needs an http or https address");
            if (store.configUrls.size() == 2) return fail(2, "--config-url goes at most twice: the document and its backup");
            store.configUrls.push_back(v);
        } else if (a == "--record" || a == "--replay") {
            if (!hasValue || v.empty()) return fail(2, a + " needs a file path");
            (a == "--record" ? recordPath : replayPath) = v;
        } else if (a == "--size") {
            const auto x = v.find('x');
            if (!hasValue || x == std::string::npos || !number(v.substr(0, x), width) ||
                !number(v.substr(x + 1), height) || width < 64 || height < 64 || width > 16384 ||
                height > 16384)
                return fail(2, "--size needs WxH, e.g. 1280x720");
        } else if (const ServiceArg s = readServiceOption(args, i, services, &error); s != ServiceArg::NotMine) {
            if (s == ServiceArg::Bad) return fail(2, error);
            continue;
        } else {
            return fail(2, "unknown option '" + a + "' (see dinohunt --help)");
        }
        ++i;
    }
    std::optional<Replay> replay;
    if (replayPath) {
        if (recordPath || level || gun || !scene.empty() || store.prefsPath || store.online ||
            !store.configUrls.empty() || services.adfill)
            return fail(2, "--replay plays what the recording holds; it takes none of --record, --level, "
                           "--gun, --scene, --prefs, --online, --offline, --config-url and --adfill");
        if (!(replay = Replay::read(*replayPath, &error))) return fail(2, error);
        useRecordedConditions(*replay, store, services);
        scene = replay->scene;
        width = replay->width;
        height = replay->height;
    }
    if (recordPath && !OutputFile::check(*recordPath, &error)) return fail(2, error);
    // The game starts at its front door; --level or --gun go straight into a hunt.
    if (scene.empty()) scene = level || gun ? std::string(scenes::GamePlay) : std::string(scenes::Start);
    if (!World::sceneExists(scene)) return fail(2, "unknown scene '" + scene + "'");
    if (scene == scenes::GamePlay) {
        store.setInts.emplace_back(std::string(keys::Lev), level.value_or(1) - 1);
        store.setInts.emplace_back(std::string(keys::SelGun), gun.value_or(1));
        // The shop writes this whenever its gun screen opens; a hunt started past the menus owns
        // the first gun here so that a fresh store still has a gun in hand.
        store.setInts.emplace_back(std::string(keys::Amrif), 1);
    }

    // The sounds are made while the window and its GL context open, not before the first frame.
    ClipLibrary::shared().prepareAllInBackground();
    Window::Options options;
    options.window.width = width;
    options.window.height = height;
    if (fps) {
        options.fakeFps = *fps;
        options.maxFps = *fps;
    }
    if (frames) options.frames = *frames;
    options.launched = launched;
    options.programCache = ProgramCache::defaultFolder();
    // A recording plays back on the screen it was made on, so the window keeps its size.
    options.window.resizable = !recordPath && !replay;
    if (replay) options.step = replay->dt;
    std::optional<SessionRecording> recording;
    std::optional<ReplayViewer> viewer;
    std::unique_ptr<Window> window;
    // Settings are read again each frame, so a change on the settings screen shows at once.
    options.afterInput = [&](World& w) {
        const PlayerSettings settings = PlayerSettings::read(*w.prefs());
        settings.apply(w);
        if (!fps) window->setMaxFps(settings.fpsCap);
        if (viewer) viewer->afterInput(w);
        if (recording) {
            const Vec2 size = window->context().drawableSize();
            if (size.x != static_cast<float>(recording->start().width) ||
                size.y != static_cast<float>(recording->start().height))
                recording->spoil("the window changed size, so the replay would not play the same");
            recording->capture(w.frame(), w.input().state());
        }
    };
    if (replay) {
        options.onKey = [&viewer](int key) { viewer->onKey(key); };
        options.overlay = [&viewer] { viewer->overlay(); };
    }
    const std::uint32_t seed = replay ? replay->seed : static_cast<std::uint32_t>(SDL_GetTicks());
    // The window and its GL context open on a thread of their own while this one reads the store
    // and loads the scene; neither waits on the other. Nothing here touches SDL meanwhile.
    std::string windowError;
    auto opening = std::async(std::launch::async, [&options, &windowError] {
        std::unique_ptr<Window> w = Window::open(options, &windowError);
        if (w) w->context().release();
        return w;
    });
    if (replay) store.prefsPath = ":memory:";
    if (!store.prefsPath) {
        auto path = PrefsStore::defaultPath(&error);
        if (!path) return fail(2, "no store: " + error + " (give --prefs FILE)");
        store.prefsPath = path->string();
    }
    auto prefs = openStoreWithPresets(store, &error);
    if (!prefs) return fail(2, error);
    if (replay && !prefs->replaceAll(replay->prefs, &error)) return fail(2, error);
    const auto startingPrefs = prefs->entries();

    applyNetworkOptions(store, std::nullopt);
    World world;
    // In a window nothing waits for the network.
    if (auto* web = world.system<WebClient>()) web->setMode(WebClient::Mode::Background);
    if (auto* opener = world.system<UrlOpener>()) opener->setLaunch(true);
    world.seed(seed);
    world.setPrefs(prefs.get());
    if (!setUpServices(world, services, true, *store.prefsPath, &error)) return fail(2, error);
    if (!world.loadSceneNow(scene, &error)) return fail(2, error);
    // The ground and its plants are the first picture's biggest piece of work, and need no GL.
    for (const Landscape* place : world.findAll<Landscape>())
        place->chunks();

    window = opening.get();
    if (!window) return fail(1, windowError);
    if (replay) viewer.emplace(*InputPlayback::parse(replay->input, replay->frames, &error), *window);
    // Kept whether or not --record asked, for the win and loss screens' "save replay".
    if (!replay) {
        Replay start;
        start.version = std::string(settings::Version);
        start.seed = seed;
        start.dt = options.step;
        const Vec2 drawable = window->context().drawableSize();
        start.width = static_cast<int>(drawable.x);
        start.height = static_cast<int>(drawable.y);
        start.scene = scene;
        start.prefs = startingPrefs;
        recordConditions(start, store, services);
        recording.emplace(std::move(start));
        recording->offerTo(world, SessionRecording::folderBeside(*prefs));
    }
    // The sound device opens once the first picture is up (it can take as long as the window on a
    // desktop's sound server); the sounds the game started meanwhile move over to it.
    window->afterFirstFrame([&world] {
        if (auto* audio = world.system<AudioSystem>()) audio->setBackend(AudioBackend::create("sdl"));
    });
    const long drawn = window->run(world);
    char summary[200];
    std::snprintf(summary, sizeof summary,
                  "window: %ld drawn, %ld simulated, %.2f game s, first after %.0f ms, peak resident %.0f MB", drawn,
                  window->simulated(), world.time(), window->firstFrameMs(), peakResidentMb());
    Log::line(summary);
    if (recording)
        Log::line("recording: " + std::to_string(recording->frames()) + " frames in " +
                  std::to_string(recording->bytes()) + " bytes of input");
    if (recordPath) {
        if (!recording->replay(recording->frames()).write(*recordPath, &error)) return fail(1, error);
        Log::line("replay: " + std::to_string(recording->frames()) + " frames written to " + *recordPath);
    }
    return 0;
}

} // namespace dh
