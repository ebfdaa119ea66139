#include "app/SaveTransfer.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/PrefsJson.h"
#include "core/KeyTable.h"
#include "platform/OutputFile.h"

namespace dh::save {

namespace {

using Json = nlohmann::json;

constexpr const char* kFormat = "dinohunt-save";
constexpr int kVersion = 1;
// A save of the game's few dozen keys is a few kilobytes; anything far larger is not one.
constexpr std::uintmax_t kMaxBytes = 1 << 20;

void report(std::string* out, std::string text) {
    if (out) *out = std::move(text);
}

int fail(const std::string& message) {
    std::fprintf(stderr, "dinohunt save: %s\n", message.c_str());
    return 2;
}

} // namespace

bool exportTo(const PrefsStore& store, const std::filesystem::path& file, int* skipped, std::string* error) {
    std::vector<PrefsStore::Entry> kept;
    int left = 0;
    for (auto& entry : store.entries()) {
        const auto type = keys::typeOf(entry.key);
        if (type && keys::typeName(*type) == entry.type())
            kept.push_back(std::move(entry));
        else
            ++left;
    }
    if (skipped) *skipped = left;
    const Json doc = {{"format", kFormat}, {"version", kVersion}, {"keys", prefsjson::write(kept)}};
    return OutputFile::write(file, doc.dump(2) + "\n", error);
}

std::optional<std::vector<PrefsStore::Entry>> read(const std::filesystem::path& file, std::string* error) {
    const std::string name = file.string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        report(error, name + " is not a save file (not a regular file)");
        return std::nullopt;
    }
    if (std::filesystem::file_size(file, ec) > kMaxBytes) {
        report(error, name + " is not a save file (larger than 1 MiB)");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const Json doc = Json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        report(error, name + " is damaged: not a JSON object");
        return std::nullopt;
    }
    if (doc.value("format", Json()) != kFormat) {
        report(error, name + " is not a dinohunt save (no \"format\": \"dinohunt-save\")");
        return std::nullopt;
    }
    if (doc.value("version", Json()) != kVersion) {
        report(error, name + " has save format version " + doc.value("version", Json()).dump() +
                          "; this build reads version " + std::to_string(kVersion));
        return std::nullopt;
    }
    const auto found = doc.find("keys");
    if (found == doc.end()) {
        report(error, name + " is damaged: it has no \"keys\"");
        return std::nullopt;
    }
    std::string why;
    auto entries = prefsjson::read(*found, true, &why);
    if (!entries) report(error, name + ": " + why);
    return entries;
}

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
