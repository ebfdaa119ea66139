/*
 * Writes a store out as a save document and reads one back, both under the same format name and
 * version. Reading narrows down step by step through file kind, size, JSON, format, version and
 * keys, with its own error at each stage. It hands back checked entries and changes no store
 * itself.
 */
#include "core/SaveFile.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/KeyTable.h"
#include "core/PrefsJson.h"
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

} // namespace

bool exportTo(const PrefsStore& store, const std::filesystem::path& file, int* skipped, std::string* error) {
    std::vector<PrefsStore::Entry> kept;
    int left = 0;
    for (auto& entry : store.entries()) {
        const auto type = keys::typeOf(entry.key);
        // The reader refuses a whole save over one unknown or mistyped key, so such entries are
        // left out here and counted. Lev stored as a float would be one.
        if (type && keys::typeName(*type) == entry.type())
            kept.push_back(std::move(entry));
        else
            ++left;
    }
    // Set before the write, so the count is there even when the write fails.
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
    // Exactly 1048576 bytes still passes. When the size cannot be read, file_size returns the
    // largest uintmax_t, so that file is refused here as well.
    if (std::filesystem::file_size(file, ec) > kMaxBytes) {
        report(error, name + " is not a save file (larger than 1 MiB)");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The false turns parse exceptions off, and bad text gives a discarded value instead. The
    // object test must come before value() is called, as that throws on other types.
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

} // namespace dh::save
