/*
 * Lets the player change settings that live in the preference store rather than in the panel: each
 * button reads its key, works out the next value and writes it back, and onFrame turns what is
 * stored into label text. For look speed, frame cap and text size a stored 0 stands for the
 * default. Export and import use one file beside the store and leave their outcome in message_ for
 * the same labels. In a world without a store, the setting and save buttons do nothing.
 */
#include "menus/SettingsPanel.h"

#include <algorithm>

#include "core/PrefsKeys.h"
#include "core/SaveFile.h"
#include "core/SceneNames.h"
#include "platform/PrefsStore.h"
#include "platform/World.h"
#include "platform/ui/TextLabel.h"

namespace dh {

namespace {

// Percentages. Both limits are multiples of the step, so stepping from 100 lands on them exactly.
constexpr int kLookStep = 25, kLookMin = 25, kLookMax = 300;

void show(const Ref<SceneObject>& object, const std::string& text) {
    if (auto* label = object ? object->get<TextLabel>() : nullptr) label->text = text;
}

// The next of a setting's choices, round again after the last.
int next(int current, std::initializer_list<int> choices) {
    // A value outside the list, such as 45 among 0, 30 and 60, goes to the first choice, just as
    // the last one does. The test for not found comes first because end() must not be advanced,
    // and the list must not be empty because its first element is read.
    const auto at = std::find(choices.begin(), choices.end(), current);
    return at == choices.end() || at + 1 == choices.end() ? *choices.begin() : *(at + 1);
}

// The file a save goes to: beside the store, so each player's store has its own.
std::optional<std::filesystem::path> saveFile(const PrefsStore& store) {
    // Neither an empty path nor an in-memory store has a folder for the file; both callers turn
    // the empty result into a message.
    if (store.path().empty() || store.path() == ":memory:") return std::nullopt;
    return store.path().parent_path() / "dinohunt-save.json";
}

} // namespace

void SettingsPanel::changeLook(int step) {
    PrefsStore* prefs = world().prefs();
    if (!prefs) return;
    // A stored 0 counts as 100, so a press on faster gives 125; taken as a plain 0 it would give
    // 25.
    const int now = prefs->getInt(keys::LookSpeed) == 0 ? 100 : prefs->getInt(keys::LookSpeed);
    prefs->setInt(keys::LookSpeed, std::clamp(now + step, kLookMin, kLookMax));
}

void SettingsPanel::LookSlower() { changeLook(-kLookStep); }
void SettingsPanel::LookFaster() { changeLook(kLookStep); }

void SettingsPanel::InvertLook() {
    if (PrefsStore* prefs = world().prefs()) prefs->setInt(keys::LookInvert, prefs->getInt(keys::LookInvert) == 1 ? 0 : 1);
}

void SettingsPanel::NextFpsCap() {
    // Goes from 0 to 30 to 60 and back to 0, which onFrame shows as MAX.
    if (PrefsStore* prefs = world().prefs()) prefs->setInt(keys::FpsCap, next(prefs->getInt(keys::FpsCap), {0, 30, 60}));
}

void SettingsPanel::NextTextSize() {
    // Goes from 0, shown as 100%, to 125 to 150 and back to 0.
    if (PrefsStore* prefs = world().prefs())
        prefs->setInt(keys::TextSize, next(prefs->getInt(keys::TextSize), {0, 125, 150}));
}

void SettingsPanel::NextXrayPalette() {
    if (PrefsStore* prefs = world().prefs()) prefs->setInt(keys::XrayPalette, prefs->getInt(keys::XrayPalette) == 1 ? 0 : 1);
}

void SettingsPanel::EditControls() {
    // Tested before the panel hides itself, so a missing editor does not leave the player with
    // neither.
    if (!Controls) return;
    object()->setActive(false);
    Controls->setActive(true);
}

void SettingsPanel::ExportSave() {
    PrefsStore* prefs = world().prefs();
    if (!prefs) return;
    // Every outcome from here on sets message_, so a failed save puts its reason on the label.
    const auto file = saveFile(*prefs);
    std::string error;
    if (!file)
        message_ = "NO SAVE FOLDER: THIS STORE IS IN MEMORY";
    else if (save::exportTo(*prefs, *file, nullptr, &error))
        message_ = "SAVED TO " + file->string();
    else
        message_ = "NOT SAVED: " + error;
}

void SettingsPanel::ImportSave() {
    PrefsStore* prefs = world().prefs();
    if (!prefs) return;
    const auto file = saveFile(*prefs);
    std::string error;
    if (!file) {
        message_ = "NO SAVE FOLDER: THIS STORE IS IN MEMORY";
        return;
    }
    auto entries = save::read(*file, &error);
    // The store is replaced only once the file has been read; if either step fails, its reason is
    // shown and the menu is not reloaded.
    if (!entries || !prefs->replaceAll(*entries, &error)) {
        message_ = "NOT LOADED: " + error;
        return;
    }
    // Every screen of the menu reads the store as it opens: open it again on the loaded progress.
    world().loadScene(std::string(scenes::MainMenu));
}

// Trades places with Basic, and Hide trades back. EditControls hides this panel without bringing
// Basic back.
void SettingsPanel::Show() {
    if (Basic) Basic->setActive(false);
    object()->setActive(true);
}

void SettingsPanel::Hide() {
    object()->setActive(false);
    if (Basic) Basic->setActive(true);
}

void SettingsPanel::onFrame() {
    const PrefsStore* prefs = world().prefs();
    if (!prefs) return;
    const int look = prefs->getInt(keys::LookSpeed);
    // Limited for display too, so a stored 1000 reads 300%.
    show(LookText, std::to_string(look == 0 ? 100 : std::clamp(look, kLookMin, kLookMax)) + "%");
    show(InvertText, prefs->getInt(keys::LookInvert) == 1 ? "ON" : "OFF");
    const int cap = prefs->getInt(keys::FpsCap);
    // Only the caps that NextFpsCap offers show as numbers; a stored 45 reads MAX.
    show(FpsText, cap == 30 || cap == 60 ? std::to_string(cap) : "MAX");
    const int size = prefs->getInt(keys::TextSize);
    show(SizeText, std::to_string(size == 125 || size == 150 ? size : 100) + "%");
    show(PaletteText, prefs->getInt(keys::XrayPalette) == 1 ? "CLASSIC" : "SAFE");
    show(SaveText, message_);
}

DH_REGISTER(SettingsPanel) {
    t.field("LookText", &SettingsPanel::LookText)
        .field("InvertText", &SettingsPanel::InvertText)
        .field("FpsText", &SettingsPanel::FpsText)
        .field("SizeText", &SettingsPanel::SizeText)
        .field("PaletteText", &SettingsPanel::PaletteText)
        .field("SaveText", &SettingsPanel::SaveText)
        .field("Basic", &SettingsPanel::Basic)
        .field("Controls", &SettingsPanel::Controls)
        .op("LookSlower", &SettingsPanel::LookSlower)
        .op("LookFaster", &SettingsPanel::LookFaster)
        .op("InvertLook", &SettingsPanel::InvertLook)
        .op("NextFpsCap", &SettingsPanel::NextFpsCap)
        .op("NextTextSize", &SettingsPanel::NextTextSize)
        .op("NextXrayPalette", &SettingsPanel::NextXrayPalette)
        .op("EditControls", &SettingsPanel::EditControls)
        .op("ExportSave", &SettingsPanel::ExportSave)
        .op("ImportSave", &SettingsPanel::ImportSave)
        .op("Show", &SettingsPanel::Show)
        .op("Hide", &SettingsPanel::Hide);
}

} // namespace dh
