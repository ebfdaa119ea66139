#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/SimOptions.h"
#include "platform/SceneLoader.h"

namespace dh {

class PrefsStore;
struct Replay;
class SimScript;
class World;

// Writes the --set presets; false with one error line when the store refused one.
bool writePresets(PrefsStore& store, const SimOptions& options, std::string* error);

// Opens the store --prefs names (or a fresh one in memory) and writes the --set presets.
// Null with one error line when the store cannot be used.
std::unique_ptr<PrefsStore> openStoreWithPresets(const SimOptions& options, std::string* error);

// The screen size the UI lays out for and the GUI pass draws on, as the window would set it.
void setScreenSize(World& world, int width, int height);

// --online / --offline (else `fallback`: none for the machine's own state) and --config-url.
void applyNetworkOptions(const SimOptions& options, std::optional<bool> fallback);

// The network state (after applyNetworkOptions), the config addresses and the ad fill a run
// starts with, into its recording.
void recordConditions(Replay& start, const SimOptions& network, const ServiceOptions& services);
// A replay runs on the network and with the ad fill it was recorded with.
void useRecordedConditions(const Replay& replay, SimOptions& network, ServiceOptions& services);

// Checks what a run of `scene` needs before anything lasting happens: the scene builds (into
// `built`, for the world to enter), --until-scene exists, the script loads, every output path can
// be written. Loads the script.
bool checkBeforeRun(const SimOptions& options, const std::string& scene, SceneLoader::Scene& built,
                    SimScript& script, std::string* error);

// `dinohunt sim`: runs a scene headless at a fixed step. Returns the process exit status.
int runSim(const SimOptions& options);

} // namespace dh
