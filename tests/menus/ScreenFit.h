#pragma once
#include <string>
#include <vector>

#include "platform/World.h"

namespace dh::test {

// What a player would call broken in a laid-out screen: something to press that lies off the
// screen, or words (drawn with the game's font at their size) that run off it or into each other.
// Widgets inside a scrolling list are left out, since the list moves them off on purpose.
// One line per fault, naming the widgets; empty when the screen is tidy. `skipped` is set when no
// font could be opened to measure words.
std::vector<std::string> screenFaults(World& world, bool* skipped = nullptr);

} // namespace dh::test
