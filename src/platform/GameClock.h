#pragma once

namespace dh {

// One clock for every timer, so that a run replays exactly: frame time scaled by the clock scale
// (1 running, 0 paused) and game time in seconds.
struct GameClock {
    double time = 0;          // game seconds since the world began
    float deltaTime = 0;      // this frame's game time: frame time x scale
    float frameTime = 0;      // this frame's real (unscaled) time
    float scale = 1;
    long frame = 0;           // frames stepped so far; the frame being run
};

} // namespace dh
