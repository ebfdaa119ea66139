/*
 * Plays a scene for a number of frames without showing it and saves the final picture as a PNG.
 * The options, scene and script are checked first, then the GL objects are made, and after those
 * come the store and the world. Each frame runs in a fixed order of bot, frame start, settings,
 * script and world step, and drawing happens once, after the last. A return before the end leaves
 * the store to RunStore's destructor, which puts a store file back.
 */
#include "app/Shot.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/Bot.h"
#include "app/PlayerSettings.h"
#include "app/RunStore.h"
#include "app/Sim.h"
#include "app/SimOptions.h"
#include "app/SimScript.h"
#include "app/Usage.h"
#include "core/SceneNames.h"
#include "platform/Log.h"
#include "platform/OutputFile.h"
#include "platform/PrefsStore.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "platform/render/GlFramebuffer.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/PngEncoder.h"
#include "platform/render/Gui.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/GlContext.h"

namespace dh {

namespace {

int fail(int status, const std::string& msg) {
    std::fprintf(stderr, "dinohunt shot: %s\n", escapeText(msg).c_str());
    return status;
}

} // namespace

int runShot(int argc, char** argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (!args.empty() && args.front() == "shot") args.erase(args.begin());
    SimOptions o;
    std::string error;
    if (!parseSimOptions(args, true, o, &error)) return fail(2, error);
    if (o.help) {
        std::fputs(kShotUsage, stdout);
        return 0;
    }
    if (!o.out || o.out->empty()) return fail(2, "--out FILE.png is required");
    if (o.levels) return fail(2, "--levels is for sim; a shot shows one scene");
    Log::setEcho(o.log);
    const std::string scene = o.scene.empty() ? std::string(scenes::Start) : o.scene;
    SceneLoader::Scene built;
    SimScript script;
    if (!checkBeforeRun(o, scene, built, script, &error)) return fail(2, error);

    // The display comes first: without one there is nothing to do, and the store stays untouched.
    GlContext::Options window;
    window.title = "dinohunt shot";
    // The window's size does not matter: the picture is drawn into a framebuffer of the requested
    // size.
    window.width = 64;
    window.height = 64;
    window.hidden = true;
    window.resizable = false;
    auto context = GlContext::open(window, &error);
    if (!context) return fail(1, error);
    auto renderer = GlRenderer::create(&error);
    if (!renderer) return fail(1, "shaders: " + error);
    auto target = GlFramebuffer::create(o.width, o.height, 0, &error);
    // A framebuffer that cannot be made counts as a bad --size, hence status 2 where the context
    // and the shaders give 1.
    if (!target) return fail(2, "--size: " + error);

    // Declared before the world, so that a failed run's store is put back after the world is gone.
    auto run = RunStore::open(o, &error);
    if (!run) return fail(2, error);
    PrefsStore& store = run->store();
    applyNetworkOptions(o, false);
    World world;
    world.seed(o.seed);
    world.setPrefs(&store);
    if (!setUpServices(world, o.services, false, o.prefsPath.value_or(":memory:"), &error)) return fail(2, error);
    setScreenSize(world, o.width, o.height);
    world.enterBuiltScene(scene, built);

    std::optional<Bot> bot;
    if (o.bot) bot.emplace(world);
    const long frames = o.frameCount();
    for (long f = 0; f < frames; ++f) {
        if (bot) bot->act();
        world.beginFrame(o.dt);
        // Read anew each frame, so a setting that the script or the world step writes to the store
        // takes effect from the next frame.
        PlayerSettings::read(store).apply(world);
        if (!script.apply(world, &error)) return fail(2, error);
        world.runFrame();
        // Tested after the step, so the picture shows the scene just reached; if it never comes,
        // the loop runs its full count.
        if (o.untilScene && world.sceneName() == *o.untilScene) break;
    }

    // Bound before rendering, so that the drawing lands in the buffer that read() takes the pixels
    // from.
    target->bind();
    renderer->render(world, o.width, o.height);
    const std::vector<std::uint8_t> pixels = target->read();
    // Quick to write beats a few kilobytes saved: shots are for looking at and for tests.
    const std::string png = encodePng(pixels.data(), o.width, o.height, 1);
    if (png.empty()) return fail(1, "cannot encode the picture for " + *o.out);
    if (!OutputFile::write(*o.out, png, &error)) return fail(1, error);
    const RenderStats& s = renderer->stats();
    Log::line("shot: " + *o.out + " " + std::to_string(o.width) + "x" + std::to_string(o.height) + ", " +
              std::to_string(s.cameras) + " cameras, " + std::to_string(s.drawCalls) + " draw calls, " +
              std::to_string(s.triangles) + " triangles");
    // Comes after the file is written, so a failed encode or write puts the store back too.
    run->keep();
    return 0;
}

} // namespace dh
