#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/window/GlContext.h"

namespace dh {

class GlRenderer;
class World;


// The game's window: an SDL window with a GLES 3.0 context, the GLES renderer, and the real-time
// frame loop: it feeds the world the window's input, runs the fixed-step world frames that the
// time since the last picture makes due, then draws the latest state and shows it. Losing focus
// pauses nothing; a minimised window keeps stepping but does not draw.
class Window {
public:
    struct Options {
        GlContext::Options window;
        bool vsync = true;
        int maxFps = 60; // a cap that saves a phone's battery; 0 for none
        // A display clock of exactly 1/fakeFps seconds a picture (also paced at that rate), so a
        // run's world frames do not depend on the machine; 0 reads the real clock.
        int fakeFps = 0;
        float step = 1.0f / 60; // the world's fixed frame
        long frames = 0; // stop after this many pictures (smoke runs, benchmarks); 0 runs until closed
        std::chrono::steady_clock::time_point launched{}; // when the program started, if known
        // Called in each world frame once the devices have fed its input (a recorder reads it
        // there; a replay puts its own in its place).
        std::function<void(World&)> afterInput;
        // Each key that went down, by SDL keycode, before the game's input sees it.
        std::function<void(int key)> onKey;
        // Draws over each picture only (a replay's caption).
        std::function<void()> overlay;
        // Where the renderer keeps its linked programs between runs; empty compiles them each run.
        std::filesystem::path programCache;
    };
    static std::unique_ptr<Window> open(const Options& options, std::string* error);
    ~Window();

    // Runs until the window is closed or quit() is called; returns the frames drawn.
    long run(World& world);
    // Called once, right after the next run()'s first picture is shown: what the start can leave
    // until then.
    void afterFirstFrame(std::function<void()> then) { firstShown_ = std::move(then); }
    // Caps drawing at this many pictures a second (0: the display's own rate), from now on.
    void setMaxFps(int fps) { options_.maxFps = fps; }
    // Game speed against the display: 1 plays in real time, 2 twice as fast, 0 holds still.
    void setSpeed(double speed) { speed_ = speed; }
    double speed() const { return speed_; }
    // World frames the last run() stepped.
    long simulated() const { return simulated_; }
    // Ends the loop after the current frame (the game's exit page, a test).
    static void quit();

    GlContext& context() { return *context_; }
    GlRenderer& renderer() { return *renderer_; }
    // Milliseconds from `launched` (or else open()) to the first frame shown, once shown.
    double firstFrameMs() const { return firstFrameMs_; }

private:
    Window() = default;
    Options options_;
    double speed_ = 1;
    std::unique_ptr<GlContext> context_;
    std::unique_ptr<GlRenderer> renderer_;
    std::chrono::steady_clock::time_point openedAt_{};
    double firstFrameMs_ = -1;
    std::function<void()> firstShown_;
    long simulated_ = 0;
};

} // namespace dh
