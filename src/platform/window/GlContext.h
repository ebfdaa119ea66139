#pragma once
#include <memory>
#include <string>

#include "platform/Math.h"

struct SDL_Window;

namespace dh {

// An SDL window with an OpenGL ES 3.0 context made current. Hidden windows serve offscreen shots,
// which draw into their own framebuffer.
class GlContext {
public:
    struct Options {
        std::string title = "dinohunt";
        int width = 1280, height = 720;
        bool hidden = false;
        bool resizable = true;
        int samples = 0; // multisampling of the window's own buffer
    };
    // Null with a clear message when there is no display or no GLES 3.0.
    static std::unique_ptr<GlContext> open(const Options& options, std::string* error);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    SDL_Window* window() const { return window_; }
    // Size of the drawable in pixels (can exceed the window's size on high-density screens).
    Vec2 drawableSize() const;
    Vec2 windowSize() const;
    // Vsync; false when the driver refuses it.
    bool setVsync(bool on);
    // Makes this context the current one again (after another context was used).
    bool makeCurrent();
    // Lets go of the context on this thread, so that another can make it current: a window opened
    // on a thread of its own is handed over this way.
    bool release();
    void swap();
    // The driver's name and version, for the log.
    std::string describe() const;

private:
    GlContext() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool startedVideo_ = false;
};

} // namespace dh
