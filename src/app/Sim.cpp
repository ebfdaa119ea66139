/*
 * Runs the game without a window at a fixed time step, from parsed options to an exit status.
 * Replay, scene, script and output paths are checked before a store is opened; then network, world
 * and services are set up and the frame loop starts. In each frame the bot, the script and a
 * replay's recorded input shape the input state, which is captured just before the world runs the
 * frame. Balancing runs take a separate route that plays each level from a new in-memory store.
 * The preset, network and screen helpers hold the steps that have to agree between a live run and
 * its replay.
 */
#include "app/Sim.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/BalanceReport.h"
#include "app/Bot.h"
#include "app/Dump.h"
#include "app/PlayerSettings.h"
#include "app/Replay.h"
#include "app/SessionRecording.h"
#include "app/RunStore.h"
#include "app/SimScript.h"
#include "core/BuildSettings.h"
#include "core/PrefsKeys.h"
#include "core/SceneNames.h"
#include "platform/InputPlayback.h"
#include "platform/InputRecorder.h"
#include "platform/Log.h"
#include "platform/OutputFile.h"
#include "platform/PrefsStore.h"
#include "platform/SceneLoader.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "platform/render/Gui.h"
#include "platform/services/AppLifetime.h"
#include "platform/web/Network.h"
#include "promo/AdIDs.h"
#include "platform/ui/UiSystem.h"

namespace dh {

// The write stands before "&& stored" in each loop, so a refused key does not stop the later ones
// from being tried. Texts are written last, after integers and floats.
bool writePresets(PrefsStore& store, const SimOptions& o, std::string* error) {
    bool stored = true;
    for (const auto& [k, v] : o.setInts) stored = store.setInt(k, v) && stored;
    for (const auto& [k, v] : o.setFloats) stored = store.setFloat(k, v) && stored;
    for (const auto& [k, v] : o.setTexts) stored = store.setString(k, v) && stored;
    if (!stored && error) *error = "the store did not take every preset (see the log)";
    return stored;
}

std::unique_ptr<PrefsStore> openStoreWithPresets(const SimOptions& o, std::string* error) {
    // Tools run on a store of their own: a balancing run or a screenshot never changes a save.
    auto store = PrefsStore::open(o.prefsPath ? std::filesystem::path(*o.prefsPath) : ":memory:", error);
    // On a failed open the error is already set and no preset is tried. When a preset is refused,
    // the opened store is released here and the caller gets null.
    if (!store || !writePresets(*store, o, error)) return nullptr;
    return store;
}

void applyNetworkOptions(const SimOptions& o, std::optional<bool> fallback) {
    // This tests whether a choice was made, not its value: --offline holds false and still wins
    // over the fallback.
    Network::setOverride(o.online ? o.online : fallback);
    // With a single address, front and back are the same element, so document and backup are both
    // that address. Without any, the existing pair stays.
    if (!o.configUrls.empty())
        AdIDs::RunXmlUrls = std::make_pair(o.configUrls.front(), o.configUrls.back());
}

// This stores the resulting network state, not the flag, so a run without --online or --offline
// can still be replayed alike. An empty adfill text stands for no spec.
void recordConditions(Replay& start, const SimOptions& network, const ServiceOptions& services) {
    start.online = Network::reachable();
    start.configUrls = network.configUrls;
    start.adfill = services.adfillSpec.value_or("");
}

void useRecordedConditions(const Replay& replay, SimOptions& network, ServiceOptions& services) {
    network.online = replay.online;
    network.configUrls = replay.configUrls;
    // Cleared first, so that a recording without an ad fill does not inherit one from the options
    // passed in.
    services.adfill.reset();
    services.adfillSpec.reset();
    if (replay.adfill.empty()) return;
    // Checked when the replay was read.
    services.adfill = parseAdFill(nlohmann::json::parse(replay.adfill), nullptr);
    // The text is kept beside the parsed form because recordConditions reads the text.
    services.adfillSpec = replay.adfill;
}

bool checkBeforeRun(const SimOptions& o, const std::string& scene, SceneLoader::Scene& built, SimScript& script,
                    std::string* error) {
    const auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    if (!World::sceneExists(scene)) return fail("unknown scene '" + scene + "'");
    // Built here, so that a scene file that does not build is refused before the store is opened.
    if (!SceneLoader::loadScene(scene, built, error)) return false;
    if (o.untilScene && !World::sceneExists(*o.untilScene)) return fail("--until-scene: unknown scene '" + *o.untilScene + "'");
    if (o.scriptPath && !script.load(*o.scriptPath, error)) return false;
    // "-" sends the dump to stdout, so there is no file to check.
    if (o.dumpPath && *o.dumpPath != "-" && !OutputFile::check(*o.dumpPath, error)) return false;
    // Each element points to an optional: *path asks whether the option was given, **path is its
    // text.
    for (const auto* path : {&o.out, &o.reportPath, &o.recordPath})
        if (*path && !OutputFile::check(**path, error)) return false;
    return true;
}

// Exit status 2 stands for a run that was refused or could not be carried through; writeError
// returns 1 for results that could not be written.
static int usageError(const std::string& msg) {
    std::fprintf(stderr, "dinohunt sim: %s\n", escapeText(msg).c_str());
    return 2;
}

static int writeError(const std::string& msg) {
    std::fprintf(stderr, "dinohunt sim: %s\n", escapeText(msg).c_str());
    return 1;
}

// --bot --levels: each level from a fresh store with the loadout and the presets, played once per
// seed; one table per loadout, and the page with --report.
static int runLevels(const SimOptions& o) {
    int first = 0, last = 0;
    if (!Bot::parseLevels(*o.levels, first, last))
        return usageError("--levels needs all, N or A-B with levels 1 to 20");
    if (!o.scene.empty() && o.scene != scenes::GamePlay)
        return usageError("--levels plays the scene GamePlay");
    if (o.prefsPath)
        return usageError("--levels plays every level from a fresh store; give --set presets, not --prefs");
    if (o.scriptPath || o.dumpPath || o.frames || o.seconds || o.untilScene)
        return usageError(
            "--levels plays each level to its result; --script, --dump, --frames, --seconds and "
            "--until-scene do not go with it");
    // Without --loadout both are played, free first, and each gets its own table.
    std::vector<BalanceReport::Loadout> loadouts = {BalanceReport::Loadout::Free, BalanceReport::Loadout::All};
    if (o.loadout) {
        BalanceReport::Loadout only;
        if (!BalanceReport::parseLoadout(*o.loadout, only)) return usageError("--loadout needs free or all");
        loadouts = {only};
    }
    // Checked first, so a path that cannot be written is refused before the runs.
    std::string error;
    if (o.reportPath && !OutputFile::check(*o.reportPath, &error)) return usageError(error);
    const int seeds = o.seeds.value_or(1);
    std::vector<BalanceReport::Row> rows;
    for (const BalanceReport::Loadout loadout : loadouts) {
        for (int level = first; level <= last; ++level) {
            std::vector<Bot::Tally> runs;
            for (int k = 0; k < seeds; ++k) {
                // A new store for every play, so nothing one play saves can reach the next seed or
                // level.
                auto store = PrefsStore::open(":memory:", &error);
                if (!store) return usageError(error);
                for (const auto& [key, v] : BalanceReport::storeKeys(loadout))
                    store->setInt(key, v);
                if (!writePresets(*store, o, &error)) return usageError(error);
                // The order of writes decides who wins: presets come after the loadout's keys, and
                // the level comes last, so no preset can change which level is played. The stored
                // value counts from zero: level 1 is stored as 0, level 20 as 19.
                store->setInt(keys::Lev, level - 1);
                Bot::Tally t;
                // Seeds count up from --seed: 5 with three plays gives 5, 6 and 7. Every level and
                // loadout gets the same seeds, which keeps their rows comparable.
                if (!Bot::playLevel(*store, o.dt, o.seed + static_cast<std::uint32_t>(k), t, &error))
                    return usageError(error);
                runs.push_back(t);
            }
            rows.push_back(BalanceReport::summarise(level, loadout, runs));
        }
        // rows keeps growing across loadouts because the HTML page takes them all. The flush shows
        // this table before the next loadout starts its plays.
        const std::string table = BalanceReport::table(rows, loadout, seeds);
        std::fwrite(table.data(), 1, table.size(), stdout);
        std::fflush(stdout);
    }
    if (o.reportPath && !OutputFile::write(*o.reportPath, BalanceReport::html(rows, seeds), &error))
        return writeError(error);
    return 0;
}

void setScreenSize(World& world, int width, int height) {
    const Vec2 screen(static_cast<float>(width), static_cast<float>(height));
    Gui::setScreenSize(screen);
    // The GUI size is set in any case; a world without a UiSystem just skips this part.
    if (auto* ui = world.system<UiSystem>()) ui->setScreenSize(screen);
}

int runSim(const SimOptions& o) {
    Log::setEcho(o.log);
    if (o.levels) return runLevels(o);
    std::string error;
    std::optional<Replay> replay;
    if (o.replayPath && !(replay = Replay::read(*o.replayPath, &error))) return usageError(error);
    // A recording's scene comes first, then --scene, then the start scene.
    const std::string scene = replay ? replay->scene : o.scene.empty() ? std::string(scenes::Start) : o.scene;
    // Everything that can be refused is checked before the store is touched.
    SceneLoader::Scene built;
    SimScript script;
    if (!checkBeforeRun(o, scene, built, script, &error)) return usageError(error);
    std::optional<InputPlayback> playback;
    if (replay) {
        if (!script.parse("of the replay", replay->script, &error)) return usageError(error);
        // The recorded input already contains what the script's input steps did, so running them
        // again would apply them twice. Steps such as call, set or load still run, as the input
        // does not hold them.
        script.skipInputSteps();
        playback = InputPlayback::parse(replay->input, replay->frames, &error);
    }

    // Declared before the world, so that a failed run's store is put back after the world is gone.
    auto run = replay ? RunStore::holding(replay->prefs, &error) : RunStore::open(o, &error);
    if (!run) return usageError(error);
    PrefsStore* store = &run->store();
    // A copy taken before the world exists: the run may change the store, while a recording needs
    // the values it began with.
    const auto startingPrefs = store->entries();
    const std::uint32_t seed = replay ? replay->seed : o.seed;
    const float dt = replay ? replay->dt : o.dt;

    // A copy, because a replay overwrites the network and ad fill choices and the caller's options
    // are const.
    SimOptions conditions = o;
    if (replay) useRecordedConditions(*replay, conditions, conditions.services);
    // Headless runs are offline unless told otherwise, so that a run never depends on the machine.
    applyNetworkOptions(conditions, false);
    World world;
    world.seed(seed);
    world.setPrefs(store);
    if (replay)
        setScreenSize(world, replay->width, replay->height);
    else
        setScreenSize(world, o.width, o.height);
    if (!setUpServices(world, conditions.services, false, replay ? ":memory:" : o.prefsPath.value_or(":memory:"), &error))
        return usageError(error);
    world.enterBuiltScene(scene, built);
    const AppLifetime* app = world.system<AppLifetime>();

    std::optional<Bot> bot;
    if (o.bot) bot.emplace(world, o.seed);
    Replay start;
    start.version = std::string(settings::Version);
    start.seed = seed;
    start.dt = dt;
    start.width = o.width;
    start.height = o.height;
    start.scene = scene;
    start.prefs = startingPrefs;
    start.script = script.text();
    // Has to follow applyNetworkOptions, since it reads the network state that call settled.
    recordConditions(start, conditions, conditions.services);
    SessionRecording recording(std::move(start));
    if (!replay) recording.offerTo(world, SessionRecording::folderBeside(*store));
    const long frames = replay ? replay->frames : o.frameCount();
    // The order within a frame matters. Script steps come before restore, so a replay's recorded
    // input has the last word, and capture comes after both but before runFrame, so the recording
    // holds exactly the input this frame is played with.
    for (long f = 0; f < frames; ++f) {
        if (bot) bot->act();
        world.beginFrame(dt);
        PlayerSettings::read(*store).apply(world);
        if (!script.apply(world, &error)) return usageError(error);
        if (playback) world.input().restore(playback->at(world.frame()));
        recording.capture(world.frame(), world.input().state());
        world.runFrame();
        // Tested after the frame has run, so the frame that reaches the scene is still played and
        // captured.
        if (o.untilScene && world.sceneName() == *o.untilScene) break;
        if (app && app->quitRequested()) break;
    }

    if (o.recordPath && !recording.replay(recording.frames()).write(*o.recordPath, &error)) return usageError(error);
    if (o.dumpPath) {
        const std::string text = dumpWorld(world).dump(1) + "\n";
        const bool written =
            *o.dumpPath == "-" ? OutputFile::writeStdout(text, &error) : OutputFile::write(*o.dumpPath, text, &error);
        if (!written) return writeError(error);
    }
    // Reached only when the loop and every requested output succeeded; each earlier return leaves
    // the store without this call.
    run->keep();
    return 0;
}

} // namespace dh
