#pragma once
#include <nlohmann/json.hpp>

namespace dh {

class World;

// The sim dump: frame, time, scene, the store, every object with its behaviours' fields, the
// debug log and the recorded events.
nlohmann::ordered_json dumpWorld(const World& world);

} // namespace dh
