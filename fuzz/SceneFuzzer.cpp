// Scene and template loading on arbitrary text: the input is a scene, then up to three templates
// ("Fuzz/A", "Fuzz/B", "Fuzz/C"), each after a line "----". Loading must refuse or build, never
// crash, hang or run out of stack.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFiles.h"
#include "platform/Log.h"
#include "platform/SceneLoader.h"

namespace {

const std::filesystem::path& assets() {
    static const std::filesystem::path dir = [] {
        auto d = dh::fuzz::scratchDir("scene");
        std::filesystem::create_directories(d / "scenes");
        std::filesystem::create_directories(d / "templates" / "Fuzz");
        ::setenv("DINOHUNT_ASSETS", d.c_str(), 1);
        dh::Log::setEcho(false);
        return d;
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& dir = assets();
    const auto parts = dh::fuzz::splitParts({reinterpret_cast<const char*>(data), size}, 4);
    const char* const names[] = {"A", "B", "C"};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto file = dir / "templates" / "Fuzz" / (std::string(names[i]) + ".json");
        if (i + 1 < parts.size()) {
            dh::fuzz::writeFile(file, parts[i + 1]);
        } else {
            std::error_code ec;
            std::filesystem::remove(file, ec);
        }
    }
    dh::SceneLoader::clearCaches();
    dh::SceneLoader::Scene scene;
    std::string error;
    dh::SceneLoader::parseScene("fuzz", std::string(parts[0]), scene, &error);
    // At run time a template is compiled once, then copied.
    for (int copy = 0; copy < 2; ++copy) dh::SceneLoader::instantiate("Fuzz/A", &error);
    dh::Log::clear();
    return 0;
}
