/*
 * Presses a settings panel's buttons by method name, then checks what lands in the prefs store and
 * what the panel's labels say. A test calls open first, which makes the store, hands it to the
 * world and loads a small scene. Presses then go through call, which also steps the world one
 * frame before the labels are read. Test and panel share the store, so a test can read back what a
 * press wrote or plant values to export and import.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Behaviour.h"
#include "platform/PrefsStore.h"
#include "platform/World.h"
#include "platform/ui/TextLabel.h"

namespace dh {
namespace {

namespace fs = std::filesystem;

// The panel with its labels, on a store in a file of its own (or in memory).
class SettingsPanelTest : public ::testing::Test {
protected:
    // Must run before call, label or any use of the store, which is null until then. The panel
    // finds its labels by object name, so the names in the scene text and in its fields must
    // agree.
    void open(const std::string& storePath) {
        std::string error;
        store = PrefsStore::open(storePath, &error);
        ASSERT_TRUE(store) << error;
        world.setPrefs(store.get());
        ASSERT_TRUE(world.loadSceneText("settings.json", R"({"objects": [
            {"name": "Look", "components": [{"type": "TextLabel"}]},
            {"name": "Invert", "components": [{"type": "TextLabel"}]},
            {"name": "Fps", "components": [{"type": "TextLabel"}]},
            {"name": "Size", "components": [{"type": "TextLabel"}]},
            {"name": "Save", "components": [{"type": "TextLabel"}]},
            {"name": "Palette", "components": [{"type": "TextLabel"}]},
            {"name": "Panel", "components": [{"type": "SettingsPanel", "LookText": "Look", "InvertText": "Invert",
                                              "FpsText": "Fps", "SizeText": "Size", "SaveText": "Save",
                                              "PaletteText": "Palette"}]}]})",
                                        &error))
            << error;
    }
    // Exactly one receiver is expected, so a renamed or misspelt method fails here with its name.
    void call(const char* op) {
        ASSERT_EQ(world.callByObjectName("Panel", op), 1) << op;
        world.step(1.0f / 60);
    }
    std::string label(const char* name) { return world.findByName(name, true)->get<TextLabel>()->text; }

    void SetUp() override {
        // The process id keeps test runs going on side by side out of each other's folder.
        dir = fs::temp_directory_path() / ("dh_settings_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    std::unique_ptr<PrefsStore> store;
    // Declared after the store so that it is destroyed first, since it was given a bare pointer to
    // it.
    World world;
};

TEST_F(SettingsPanelTest, EachButtonStoresItsSettingAndTheLabelsShowIt) {
    open(":memory:");
    world.step(1.0f / 60);
    EXPECT_EQ(label("Look"), "100%");
    EXPECT_EQ(label("Invert"), "OFF");
    EXPECT_EQ(label("Fps"), "MAX");
    EXPECT_EQ(label("Size"), "100%");

    call("LookFaster");
    EXPECT_EQ(store->getInt("LookSpeed"), 125);
    // At 25 a step, four presses go from 125 to 25, and the rest push against the lower limit.
    for (int i = 0; i < 20; ++i) call("LookSlower");
    EXPECT_EQ(store->getInt("LookSpeed"), 25) << "held at the slowest";
    EXPECT_EQ(label("Look"), "25%");
    call("InvertLook");
    EXPECT_EQ(store->getInt("LookInvert"), 1);
    EXPECT_EQ(label("Invert"), "ON");
    call("NextFpsCap");
    call("NextFpsCap");
    EXPECT_EQ(store->getInt("FpsCap"), 60);
    call("NextFpsCap");
    EXPECT_EQ(store->getInt("FpsCap"), 0) << "round again to the display's rate";
    call("NextTextSize");
    EXPECT_EQ(label("Size"), "125%");
    EXPECT_EQ(label("Palette"), "SAFE");
    call("NextXrayPalette");
    EXPECT_EQ(store->getInt("XrayPalette"), 1);
    EXPECT_EQ(label("Palette"), "CLASSIC");
    call("NextXrayPalette");
    EXPECT_EQ(store->getInt("XrayPalette"), 0);

    // A store in memory has no folder to save beside.
    call("ExportSave");
    EXPECT_NE(label("Save").find("IN MEMORY"), std::string::npos);
}

TEST_F(SettingsPanelTest, ASaveExportedAndImportedBringsTheProgressBack) {
    open((dir / "prefs.db").string());
    store->setInt("TCoins", 4321);
    store->setInt("MaxLev", 7);
    call("ExportSave");
    EXPECT_TRUE(fs::exists(dir / "dinohunt-save.json")) << label("Save");

    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is renamed. Import reads one fixed name, so the good save steps aside for the broken one.
    std::ofstream(dir / "bad.json") << "{broken";
    fs::rename(dir / "dinohunt-save.json", dir / "good.json");
    fs::rename(dir / "bad.json", dir / "dinohunt-save.json");
    store->setInt("TCoins", 99);
    call("ImportSave");
    EXPECT_EQ(store->getInt("TCoins"), 99) << "a damaged save changes nothing";
    EXPECT_NE(label("Save").find("NOT LOADED"), std::string::npos);

    fs::rename(dir / "good.json", dir / "dinohunt-save.json");
    // Cleared so that the 7 checked below can come only from the imported file.
    store->setInt("MaxLev", 0);
    call("ImportSave");
    EXPECT_EQ(store->getInt("TCoins"), 4321);
    EXPECT_EQ(store->getInt("MaxLev"), 7);
}

} // namespace
} // namespace dh
