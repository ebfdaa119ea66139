/*
 * Save builds a title from the stored level and `outcome`, hands it to the ReplaySaver and reports
 * through say(). Activation blanks the label, so an earlier result does not linger. A missing
 * label just leaves the result unshown.
 */
#include "gameplay/SaveReplay.h"

#include <filesystem>

#include "core/PrefsKeys.h"
#include "platform/PrefsStore.h"
#include "platform/ReplaySaver.h"
#include "platform/World.h"
#include "platform/ui/TextLabel.h"

namespace dh {

void SaveReplay::say(const std::string& text) {
    if (auto* label = Status ? Status->get<TextLabel>() : nullptr) label->text = text;
}

void SaveReplay::onActivate() {
    say("");
}

void SaveReplay::Save() {
    const PrefsStore* prefs = world().prefs();
    // The stored level counts from zero: 4 with the outcome "won" gives "level05-won".
    const int level = (prefs ? prefs->getInt(keys::Lev) : 0) + 1;
    const std::string title = "level" + std::string(level < 10 ? "0" : "") + std::to_string(level) + "-" + outcome;
    const auto* saver = world().system<ReplaySaver>();
    std::string savedTo, error;
    if (saver && saver->save(title, &savedTo, &error))
        say("SAVED AS " + std::filesystem::path(savedTo).filename().string());
    else
        say("NOT SAVED: " + (saver ? error : std::string("no recording")));
}

DH_REGISTER(SaveReplay) {
    t.field("outcome", &SaveReplay::outcome).field("Status", &SaveReplay::Status).op("Save", &SaveReplay::Save);
}

} // namespace dh
