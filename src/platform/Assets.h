#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace dh {

// Where the game's data files live: $DINOHUNT_ASSETS, else the source tree's assets/ folder.
std::filesystem::path assetDir();
// Reads a whole file under assetDir(); nullopt when it is missing or unreadable.
std::optional<std::string> readAsset(const std::string& relativePath);

// A packaged text resource by name: assets/resources/NAME.xml. Names are plain relative names
// (letters, digits, '_', '-', ' ', '/'); anything else reads as missing.
std::optional<std::string> readTextResource(const std::string& name);

} // namespace dh
