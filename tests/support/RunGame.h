#pragma once
#include <string>
#include <vector>

namespace dh::test {

struct GameRun {
    int status = -1; // the exit status; -1 when it could not start or did not exit
    std::string out;
    std::string err;
};

// Runs the game binary with this argument vector (no shell in between), waits for it and returns
// its exit status, standard output and standard error.
GameRun runGame(const std::vector<std::string>& args);

} // namespace dh::test
