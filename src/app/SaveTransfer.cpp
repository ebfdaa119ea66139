/*
 * Copies a store's keys to a save file or back, and turns the outcome into an exit status. run()
 * settles the arguments first, then the store's path, then takes the export or the import branch.
 * A failure goes through fail(), which prints the message and gives 2, and run() returns at once.
 */
#include "app/SaveTransfer.h"

#include <cstdio>

#include "core/SaveFile.h"
#include "platform/PrefsStore.h"

namespace dh::save {

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "dinohunt save: %s\n", message.c_str());
    return 2;
}

} // namespace

int run(const std::vector<std::string>& args) {
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs("usage: dinohunt save export FILE [--prefs STORE]\n"
                   "       dinohunt save import FILE [--prefs STORE]\n"
                   "Exports the game's progress and settings to a JSON file, or replaces the store's\n"
                   "keys with a file's (checked first; the store is left as it was on any error).\n"
                   "STORE defaults to the player's own store.\n",
                   stdout);
        return 0;
    }
    if (args.size() < 2 || (args[0] != "export" && args[0] != "import"))
        return fail("usage: dinohunt save export|import FILE [--prefs STORE] (see dinohunt save --help)");
    const std::string& verb = args[0];
    const std::filesystem::path file = args[1];
    std::optional<std::filesystem::path> storePath;
    for (std::size_t i = 2; i < args.size(); ++i) {
        // A --prefs that comes last, has an empty value or is given twice fails this test and is
        // reported as an unexpected argument. The ++i steps over the value, so it is not taken for
        // an option itself.
        if (args[i] == "--prefs" && i + 1 < args.size() && !args[i + 1].empty() && !storePath) {
            storePath = args[++i];
        } else {
            return fail("unexpected argument '" + args[i] + "' (see dinohunt save --help)");
        }
    }
    std::string error;
    if (!storePath) {
        storePath = PrefsStore::defaultPath(&error);
        if (!storePath) return fail(error);
    }

    if (verb == "export") {
        auto store = PrefsStore::open(*storePath, &error);
        if (!store) return fail(error);
        int skipped = 0;
        // Skipped keys are a warning, not a failure: the file is written and the status stays 0.
        if (!exportTo(*store, file, &skipped, &error)) return fail(error);
        if (skipped > 0)
            std::fprintf(stderr, "dinohunt save: left out %d key(s) that the game does not use\n", skipped);
        return 0;
    }
    // The file is checked whole before the store is even opened, so a bad save changes nothing.
    auto entries = read(file, &error);
    if (!entries) return fail(error);
    auto store = PrefsStore::open(*storePath, &error);
    if (!store) return fail(error);
    if (!store->replaceAll(*entries, &error)) return fail(error);
    return 0;
}

} // namespace dh::save
