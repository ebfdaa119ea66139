#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/PrefsStore.h"

// Store keys as JSON, {"Lev": {"type": "int", "value": 3}, ...}, for the files that carry a store's
// contents: saves and replays. Floats keep every bit (a float widened to a double and back).
namespace dh::prefsjson {

nlohmann::json write(const std::vector<PrefsStore::Entry>& entries);

// Reads and checks every key; with `gameKeysOnly`, each must also be a key of the game's table
// with the table's type. Nothing, with `*error` naming the key, for anything that does not fit.
std::optional<std::vector<PrefsStore::Entry>> read(const nlohmann::json& keys, bool gameKeysOnly,
                                                   std::string* error);

} // namespace dh::prefsjson
