/*
 * Finds the asset folder and reads whole files from it; text resources pass a name check before
 * they reach the same reader.
 */
#include "platform/Assets.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace dh {

std::filesystem::path assetDir() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("DINOHUNT_ASSETS"); env && *env) return env;
    return DINOHUNT_ASSET_DIR;
}

std::optional<std::string> readAsset(const std::string& relativePath) {
    std::ifstream in(assetDir() / relativePath, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::optional<std::string> readTextResource(const std::string& name) {
    if (name.empty() || name.size() > 200 || name.front() == '/' || name.find("//") != std::string::npos)
        return std::nullopt;
    // Dots are refused, so neither ".." nor an extension can be part of a name.
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_' && c != '-' && c != ' ' && c != '/') return std::nullopt;
    return readAsset("resources/" + name + ".xml");
}

} // namespace dh
