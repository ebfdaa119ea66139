#pragma once
#include "platform/InputPlayback.h"

namespace dh {

class Window;
class World;

// Shows a replay in the window: each world frame gets its recorded input in place of the devices',
// Space pauses and resumes, 1, 2 and 4 set the speed, and a caption says where it stands. After
// the last recorded frame it holds still.
class ReplayViewer {
public:
    ReplayViewer(InputPlayback playback, Window& window) : playback_(std::move(playback)), window_(window) {}

    void afterInput(World& world);
    void onKey(int key);
    void overlay() const;

private:
    InputPlayback playback_;
    Window& window_;
    double speed_ = 1;
    bool paused_ = false;
    long frame_ = 0;
};

} // namespace dh
