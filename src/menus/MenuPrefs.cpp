/*
 * Gives the menus access to the preference store that also works in a world without one, and
 * builds the popup counter on those calls.
 */
#include "menus/MenuPrefs.h"

#include "core/SceneHelpers.h"
#include "platform/PrefsStore.h"
#include "platform/World.h"

namespace dh {

std::int32_t readInt(const World& world, std::string_view key) {
    return world.prefs() ? world.prefs()->getInt(key) : 0;
}

void writeInt(const World& world, std::string_view key, std::int32_t value) {
    if (world.prefs()) world.prefs()->setInt(key, value);
}

void addInt(const World& world, std::string_view key, std::int32_t delta) {
    if (world.prefs()) world.prefs()->addInt(key, delta);
}

float readFloat(const World& world, std::string_view key) {
    return world.prefs() ? world.prefs()->getFloat(key) : 0.0f;
}

void writeFloat(const World& world, std::string_view key, float value) {
    if (world.prefs()) world.prefs()->setFloat(key, value);
}

void countOpening(const World& world, std::string_view key, std::int32_t every, const Ref<SceneObject>& popup) {
    addInt(world, key, 1);
    // Read back from the store, so without one the count stays 0 and a positive `every` is not
    // reached. With `every` at 3, a key at 2 becomes 3, shows the popup and returns to 0.
    const std::int32_t count = readInt(world, key);
    if (count >= every) {
        setActive(popup, true);
        writeInt(world, key, 0);
    }
}

} // namespace dh
