#pragma once
#include <string>
#include <vector>

namespace dh::test {

// What a run of the game binary gave back.
struct GameRun {
    int status = -1; // the exit status; -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Runs the game binary built with the tests with exactly these arguments, no shell in between,
// and collects both of its outputs.
GameRun runGame(const std::vector<std::string>& args);

} // namespace dh::test
