// The sim script reader on arbitrary text; a script that parses is run for a few frames against a
// small scene, as `dinohunt sim --script` would.
#include <cstdint>
#include <string>

#include "app/SimScript.h"
#include "platform/Log.h"
#include "platform/World.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    dh::Log::setEcho(false);
    dh::SimScript script;
    std::string error;
    if (script.parse("fuzz", std::string(reinterpret_cast<const char*>(data), size), &error)) {
        dh::World world;
        const char* scene = R"({"objects": [{"name": "Probe", "components": [{"type": "FuzzProbe"}],
                                              "children": [{"name": "Child", "components": [{"type": "FuzzProbe"}]}]}]})";
        if (world.loadSceneText("Fuzz", scene, &error)) {
            for (int frame = 0; frame < 8; ++frame) {
                world.beginFrame(1.0f / 60);
                if (!script.apply(world, &error)) break;
                world.runFrame();
            }
        }
    }
    dh::Log::clear();
    return 0;
}
