#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/PrefsStore.h"

// Moving progress between installs: a small JSON document with a format version and every key of
// the game's table with its type.
namespace dh::save {

// Writes the store's game keys to `file` (through a temporary file renamed into place, so a
// failed export never leaves a partial file). Keys the game does not know are left out and counted
// in `*skipped`.
bool exportTo(const PrefsStore& store, const std::filesystem::path& file, int* skipped, std::string* error);

// Reads and checks a save: the format and version, every key against the game's table, every
// value against its key's type. Nothing for a file that fails any check, with `*error` set.
std::optional<std::vector<PrefsStore::Entry>> read(const std::filesystem::path& file, std::string* error);

} // namespace dh::save
