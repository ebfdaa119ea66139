/*
 * Starts the game binary as a child process with its output sent to two temporary files, waits for
 * it to end, then reads the files back and deletes them.
 */
#include "RunGame.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>

extern char** environ;

namespace dh::test {

namespace {
// Numbers the runs within this process; together with the process id it keeps the file names of
// separate runs apart.
std::atomic<int> runs{0};

// The inner block closes the stream before the file is removed. A file that does not exist gives
// an empty string.
std::string take(const std::filesystem::path& p) {
    std::string text;
    {
        std::ifstream in(p, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::remove(p);
    return text;
}
} // namespace

GameRun runGame(const std::vector<std::string>& args) {
    // Output goes to files rather than pipes, so a chatty run cannot block on a full pipe.
    const auto base = std::filesystem::temp_directory_path() /
                      ("dh_run_" + std::to_string(::getpid()) + "_" + std::to_string(runs++));
    const std::string outFile = base.string() + ".out", errFile = base.string() + ".err";
    std::vector<std::string> all{DINOHUNT_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child opens these files itself, as descriptors 1 and 2, readable by the owner only.
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    GameRun r;
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // If the spawn fails, status stays -1 and whatever output files exist are still collected and
    // removed below.
    if (rc == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.status = WEXITSTATUS(status);
    }
    r.out = take(outFile);
    r.err = take(errFile);
    return r;
}

} // namespace dh::test
