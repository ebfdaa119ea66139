#include "platform/Assets.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace dh {

std::filesystem::path assetDir() {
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

} // namespace dh
