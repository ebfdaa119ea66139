/*
 * Cuts replay files out of a session that is still running. offerTo hands the world's saver a
 * callback, and each later call joins the starting state to the input captured so far and writes
 * the result under a fresh name. The callback refers to this object and the world without owning
 * them, so both must outlive its use.
 */
#include "app/SessionRecording.h"

#include <algorithm>
#include <cctype>
#include <ctime>

#include "platform/PrefsStore.h"
#include "platform/ReplaySaver.h"
#include "platform/World.h"

namespace dh {

namespace {

// Only letters, digits and dashes from the title reach the file's name.
std::string fileName(const std::string& title, int attempt) {
    std::string safe;
    for (unsigned char c : title)
        if (std::isalnum(c) || c == '-') safe += static_cast<char>(std::tolower(c));
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // The title "T-Rex Hunt!" gives "t-rexhunt"; one with no usable character gives "session".
    std::string name = "dinohunt-" + (safe.empty() ? std::string("session") : safe) + "-" + stamp;
    if (attempt > 1) name += "-" + std::to_string(attempt);
    return name + ".replay";
}

} // namespace

Replay SessionRecording::replay(long frame) const {
    Replay r = start_;
    // A request past the last captured frame is cut back, so the count matches the input: asked
    // for 500 with 480 captured, it gives 480.
    r.frames = std::min(frame, recorder_.frames());
    r.input = recorder_.textThrough(r.frames);
    return r;
}

std::filesystem::path SessionRecording::folderBeside(const PrefsStore& store) {
    if (store.path().empty() || store.path() == ":memory:") return {};
    return store.path().parent_path() / "replays";
}

void SessionRecording::offerTo(World& world, std::filesystem::path folder) {
    auto* saver = world.system<ReplaySaver>();
    if (!saver) return;
    saver->setSave([this, &world, folder](const std::string& title, std::string* savedTo, std::string* error) {
        // Looked up at each save, so a spoil() after offerTo still counts.
        if (!spoiled_.empty()) {
            if (error) *error = spoiled_;
            return false;
        }
        if (folder.empty()) {
            if (error) *error = "no folder to save in: this run's store is in memory";
            return false;
        }
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            if (error) *error = "cannot make " + folder.string() + ": " + ec.message();
            return false;
        }
        // Two saves in one second get names of their own.
        std::filesystem::path file;
        // The empty path forces the first pass; after that a name in use leads to attempt 2, which
        // adds "-2" before the extension.
        for (int attempt = 1; file.empty() || std::filesystem::exists(file, ec); ++attempt)
            file = folder / fileName(title, attempt);
        if (!replay(world.frame() - 1).write(file, error)) return false;
        if (savedTo) *savedTo = file.string();
        return true;
    });
}

} // namespace dh
