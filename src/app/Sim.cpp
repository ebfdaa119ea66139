#include "app/Sim.h"

#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/Dump.h"
#include "app/SimScript.h"
#include "core/SceneNames.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"
#include "platform/World.h"

namespace dh {

std::unique_ptr<PrefsStore> openStoreWithPresets(const SimOptions& o, std::string* error) {
    std::filesystem::path path;
    if (o.prefsPath) {
        path = *o.prefsPath;
    } else {
        std::string why;
        auto def = PrefsStore::defaultPath(&why);
        if (!def) {
            if (error) *error = "no store: " + why + " (give --prefs FILE)";
            return nullptr;
        }
        path = *def;
    }
    auto store = PrefsStore::open(path, error);
    if (!store) return nullptr;
    for (const auto& [k, v] : o.setInts) store->setInt(k, v);
    for (const auto& [k, v] : o.setFloats) store->setFloat(k, v);
    for (const auto& [k, v] : o.setTexts) store->setString(k, v);
    return store;
}

static int usageError(const std::string& msg) {
    std::fprintf(stderr, "dinohunt sim: %s\n", msg.c_str());
    return 2;
}

int runSim(const SimOptions& o) {
    if (o.bot) return usageError("--bot is not available yet");
    if (o.online && *o.online) return usageError("--online is not available yet: the web client comes later");
    Log::setEcho(o.log);
    const std::string scene = o.scene.empty() ? std::string(scenes::Start) : o.scene;
    // Everything that can be refused is checked before the store is touched.
    if (!World::sceneExists(scene)) return usageError("unknown scene '" + scene + "'");
    SimScript script;
    std::string error;
    if (o.scriptPath && !script.load(*o.scriptPath, &error)) return usageError(error);

    auto store = openStoreWithPresets(o, &error);
    if (!store) return usageError(error);

    World world;
    world.seed(o.seed);
    world.setPrefs(store.get());
    if (!world.loadSceneNow(scene, &error)) return usageError(error);

    const long frames = o.frameCount();
    for (long f = 0; f < frames; ++f) {
        world.beginFrame(o.dt);
        if (!script.apply(world, &error)) return usageError(error);
        world.runFrame();
        if (o.untilScene && world.sceneName() == *o.untilScene) break;
    }

    if (o.dumpPath) {
        const std::string text = dumpWorld(world).dump(1) + "\n";
        if (*o.dumpPath == "-") {
            std::fwrite(text.data(), 1, text.size(), stdout);
        } else {
            std::ofstream out(*o.dumpPath, std::ios::binary);
            if (!(out << text)) return usageError("cannot write the dump to " + *o.dumpPath);
        }
    }
    return 0;
}

} // namespace dh
