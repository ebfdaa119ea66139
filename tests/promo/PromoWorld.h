#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/PrefsStore.h"
#include "platform/World.h"
#include "platform/web/TestServer.h"

namespace dh {

class OrbAdsManager;

namespace test {

// A start scene with the real config loader, over an asset folder of its own: the game's templates,
// a stand-in "MainMenu" and the resources each test writes ("EditorDetails", the packaged copy).
// The loopback server answers the downloads; the network reads as up unless a test says otherwise.
class PromoWorld {
public:
    PromoWorld();
    ~PromoWorld();

    void writeScene(const std::string& name, const std::string& json);
    // Puts the game's own scene of that name in place of the stand-in.
    void useGameScene(const std::string& name);
    // Adds these objects (JSON, each after a comma) to the stand-in start scene.
    void extendStart(const std::string& objects);
    // Gives the start scene a button that covers the whole screen under everything else.
    void putButtonUnderStart();
    // Whether that button was pressed (it switches itself off).
    bool buttonUnderPressed() const;
    void writeResource(const std::string& name, const std::string& text);
    void removeResource(const std::string& name);
    // An ad-setup file holding these elements.
    void writeEditorDetails(const std::map<std::string, std::string>& elements);
    // Points both all-in-one addresses at server paths.
    void configUrls(const std::string& first, const std::string& backup);

    // Loads the start scene (the loader's onCreate reads the ad-setup file).
    void start();
    void run(int frames);
    // Runs until the scene is "MainMenu"; the frames it took, or -1.
    int runUntilMenu(int maxFrames = 240);

    OrbAdsManager& loader();
    bool logged(const std::string& line) const;
    int frameOf(const std::string& kind, const std::string& key, const std::string& value) const;

    TestServer server;
    World world;
    std::unique_ptr<PrefsStore> prefs;

private:
    std::filesystem::path dir_;
};

// A config document with the given elements (each a full XML element text) under "gameconfigs".
std::string configDocument(const std::string& body);

} // namespace test
} // namespace dh
