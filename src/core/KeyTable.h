#pragma once
#include <optional>
#include <string_view>

// The type each of the game's store keys holds, for checking data that comes from outside the game
// (an imported save) against the keys the game reads.
namespace dh::keys {

enum class KeyType { Int, Float, Text };

// The type of a key of the game's table, or nothing for a key the game does not know.
std::optional<KeyType> typeOf(std::string_view key);

// "int", "float" or "string", as the store's type column spells it.
std::string_view typeName(KeyType type);

} // namespace dh::keys
