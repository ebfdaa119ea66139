/*
 * Sets up a disposable game for a test: a temporary asset folder, a prefs store, a loopback server
 * and a World with short web time-outs. A test may change scenes, resources and addresses first,
 * then calls start(), steps frames and queries the events, the log or the scene name. The asset
 * path variable, the ad settings, the log and the network override belong to the whole process, so
 * the constructor resets them and two of these objects should not live at once.
 */
#include "promo/PromoWorld.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "platform/Log.h"
#include "platform/web/Network.h"
#include "platform/web/WebClient.h"
#include "promo/AdIDs.h"
#include "promo/OrbAdsManager.h"

namespace dh::test {

namespace {

void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The stand-in start scene: a camera, the launch step and the config loader, then `more` objects.
std::string startScene(const std::string& more) {
    // more is pasted in before the closing bracket, hence its leading comma; an empty string
    // leaves the three basic objects.
    return R"({"objects": [{"name": "Camera", "position": [0, 1.7, -6], "components": [{"type": "Camera"}]},
                           {"template": "Start/AutoLoad"}, {"template": "Promo/AdsManager"})" +
           more + "]}";
}

} // namespace

std::string configDocument(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<gameconfigs>\n" + body + "\n</gameconfigs>\n";
}

PromoWorld::PromoWorld() {
    // Process id and object address keep test processes running side by side apart. Both can
    // recur, so whatever an earlier run left under the name is removed first.
    dir_ = std::filesystem::temp_directory_path() / ("dh-promo-" + std::to_string(::getpid()) + "-" +
                                                     std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "resources");
    std::filesystem::create_directory_symlink(std::filesystem::path(DINOHUNT_ASSET_DIR) / "templates",
                                              dir_ / "templates");
    writeFile(dir_ / "scenes" / "Start.json", startScene(""));
    writeFile(dir_ / "scenes" / "MainMenu.json", R"({"objects": [{"name": "Menu"}]})");
    ::setenv("DINOHUNT_ASSETS", dir_.c_str(), 1);
    // These settings are static and outlive a world; without the resets one test's values would
    // leak into the next.
    AdIDs::RestoreDefaults();
    AdIDs::RunXmlUrls.reset();
    OrbReadXML::ResetShared();
    Network::setOverride(true);
    Log::setEcho(false);
    Log::clear();
    std::string error;
    prefs = PrefsStore::open(":memory:", &error);
    // The world gets a plain pointer; ownership stays with prefs.
    world.setPrefs(prefs.get());
    // Short time-outs, so that a hanging server costs a test little.
    WebClient::Limits limits;
    limits.connectTimeoutMs = 1000;
    limits.totalTimeoutMs = 1500;
    world.system<WebClient>()->setLimits(limits);
    // Unconfigured, the loader would try the example hosts; every test names its addresses.
    configUrls("/404", "/404");
}

PromoWorld::~PromoWorld() {
    ::unsetenv("DINOHUNT_ASSETS");
    Network::setOverride(std::nullopt);
    AdIDs::RunXmlUrls.reset();
    // remove_all deletes symbolic links without following them, so the game's own templates and
    // scenes stay untouched.
    std::filesystem::remove_all(dir_);
}

void PromoWorld::writeScene(const std::string& name, const std::string& json) {
    writeFile(dir_ / "scenes" / (name + ".json"), json);
}

void PromoWorld::useGameScene(const std::string& name) {
    const std::filesystem::path scene = dir_ / "scenes" / (name + ".json");
    std::filesystem::remove(scene);
    std::filesystem::create_symlink(std::filesystem::path(DINOHUNT_ASSET_DIR) / "scenes" / (name + ".json"), scene);
}

void PromoWorld::extendStart(const std::string& objects) {
    // Rewrites the whole file: a second call replaces the objects of the first, and a call after
    // start() does not change the scene already loaded.
    writeScene("Start", startScene(objects));
}

void PromoWorld::putButtonUnderStart() {
    // Anchors from 0,0 to 1,1 with size 0 stretch both rectangles over their whole parent. The
    // OffSelf operation switches the button's object off, which is the state buttonUnderPressed()
    // reads.
    extendStart(R"(, {"name": "Under", "components": [{"type": "Canvas"},
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "offset": [0, 0], "size": [0, 0]}],
        "children": [{"name": "Everywhere", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "offset": [0, 0], "size": [0, 0]},
          {"type": "Image", "colour": [0.2, 0.2, 0.2, 1]},
          {"type": "Button", "behaviour": "Disable_own", "operation": "OffSelf"},
          {"type": "Disable_own"}]}]})");
}

bool PromoWorld::buttonUnderPressed() const {
    const SceneObject* button = world.findByPath("Under/Everywhere");
    // A missing button is reported as a failure; otherwise the false returned below would pass for
    // "not pressed".
    EXPECT_NE(button, nullptr);
    return button && !button->activeSelf();
}

void PromoWorld::writeResource(const std::string& name, const std::string& text) {
    writeFile(dir_ / "resources" / (name + ".xml"), text);
}

void PromoWorld::removeResource(const std::string& name) {
    std::filesystem::remove(dir_ / "resources" / (name + ".xml"));
}

void PromoWorld::writeEditorDetails(const std::map<std::string, std::string>& elements) {
    // Keys and values go in unescaped, so a caller must pass text that is already valid XML.
    std::string text = "<?xml version=\"1.0\"?>\n<adsetup>\n";
    for (const auto& [k, v] : elements)
        text += "  <" + k + ">" + v + "</" + k + ">\n";
    writeResource("EditorDetails", text + "</adsetup>\n");
}

void PromoWorld::configUrls(const std::string& first, const std::string& backup) {
    AdIDs::RunXmlUrls = std::make_pair(server.url(first), server.url(backup));
}

void PromoWorld::start() {
    std::string error;
    // ASSERT_TRUE leaves only this function; the calling test carries on with the failure
    // recorded.
    ASSERT_TRUE(world.loadSceneNow("Start", &error)) << error;
}

void PromoWorld::run(int frames) {
    // A fixed step keeps time independent of the machine: run(16) is 16/60, about 0.27 seconds of
    // game time.
    for (int i = 0; i < frames; ++i)
        world.step(1.0f / 60.0f);
}

int PromoWorld::runUntilMenu(int maxFrames) {
    // Counts from 1, so success is always positive; the default 240 frames are 4 seconds of game
    // time.
    for (int i = 1; i <= maxFrames; ++i) {
        world.step(1.0f / 60.0f);
        if (world.sceneName() == "MainMenu") return i;
    }
    return -1;
}

OrbAdsManager& PromoWorld::loader() {
    // Needs a loaded scene with a loader in it, so call it after start().
    OrbAdsManager* l = world.findFirst<OrbAdsManager>(true);
    EXPECT_NE(l, nullptr);
    return *l;
}

bool PromoWorld::logged(const std::string& line) const {
    for (const auto& l : Log::recent())
        if (l == line) return true;
    return false;
}

int PromoWorld::frameOf(const std::string& kind, const std::string& key, const std::string& value) const {
    // The earliest match wins. An event whose value under key is not a string is passed over.
    for (const auto& e : world.events())
        if (e.value("kind", "") == kind && e.contains(key) && e[key].is_string() &&
            e[key].get<std::string>() == value)
            return e.value("frame", -1);
    return -1;
}

} // namespace dh::test
