#pragma once
#include <filesystem>
#include <string>

#include "app/Replay.h"
#include "platform/Input.h"
#include "platform/InputRecorder.h"

namespace dh {

class PrefsStore;
class World;

// The session's recording, kept in memory from the first frame whether or not --record asked for
// it, so that the win and loss screens' "save replay" can write it at any moment. Each frame costs
// only what changed in its input (see InputRecorder).
class SessionRecording {
public:
    // `start`: everything but the frames and the input (version, seed, step, screen, scene, the
    // store as the run began, the script).
    explicit SessionRecording(Replay start) : start_(std::move(start)) {}

    void capture(long frame, const Input::State& state) { recorder_.capture(frame, state); }
    long frames() const { return recorder_.frames(); }
    std::size_t bytes() const { return recorder_.text().size(); }
    // The replay of the frames up to `frame`.
    Replay replay(long frame) const;

    // Lets the world's "save replay" write the frames before the current one (the press itself is
    // left out, so a replay does not save again) to `folder`, as
    // "dinohunt-TITLE-YYYYMMDD-HHMMSS.replay"; none when the run has no folder for its files.
    void offerTo(World& world, std::filesystem::path folder);

    // From now on a save is refused with this reason (the screen changed size, say, so that the
    // replay would not play the same).
    void spoil(std::string reason) { spoiled_ = std::move(reason); }
    const Replay& start() const { return start_; }

    // The "replays" folder beside a store's file; none for a store in memory.
    static std::filesystem::path folderBeside(const PrefsStore& store);

private:
    Replay start_;
    InputRecorder recorder_;
    std::string spoiled_;
};

} // namespace dh
