#pragma once
#include <cstdint>
#include <string_view>

#include "platform/Object.h"
#include "platform/SceneObject.h"

namespace dh {

class World;

// The store as the menus use it: a world without a store reads 0 and writes nothing.
std::int32_t readInt(const World& world, std::string_view key);
void writeInt(const World& world, std::string_view key, std::int32_t value);
// Adds to an int key, saturating at the int32 limits: a counter set to the limit stays there.
void addInt(const World& world, std::string_view key, std::int32_t delta);
float readFloat(const World& world, std::string_view key);
void writeFloat(const World& world, std::string_view key, float value);

// A popup counter: adds 1 to the key and, once it reaches `every`, shows the popup and starts over.
void countOpening(const World& world, std::string_view key, std::int32_t every, const Ref<SceneObject>& popup);

} // namespace dh
