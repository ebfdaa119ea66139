/*
 * Opens an SDL window with an OpenGL ES 3.0 context and closes both again. open builds the object
 * step by step and hands it out only when each step has worked, so the other methods use window_
 * and context_ without checking them. The context is current on the thread that called open until
 * release gives it up there; makeCurrent can then take it on another.
 */
#include "platform/window/GlContext.h"

#include <GLES3/gl3.h>
#include <SDL.h>

namespace dh {

std::unique_ptr<GlContext> GlContext::open(const Options& o, std::string* error) {
    // Owned from the first step: a failed return destroys the half-built object, and the
    // destructor undoes just what was reached. fail copies SDL's error text before that happens.
    std::unique_ptr<GlContext> c(new GlContext());
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    // The Android Back key arrives as a key press instead of ending the program.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Fingers are reported as fingers; we make our own touches from the mouse and ignore SDL's copies.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("no display (run under a desktop or Xvfb)");
        // Noted so that the destructor stops video only when this object started it.
        c->startedVideo_ = true;
    }
    // SDL reads these attributes while creating the window and context, so they must be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, o.samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, o.samples > 0 ? o.samples : 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    c->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                  o.height, flags);
    if (!c->window_ && o.samples > 0) {
        // No multisampled visual: take a plain one rather than no window.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        c->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      o.width, o.height, flags);
    }
    if (!c->window_) return fail("cannot open a window");
    c->context_ = SDL_GL_CreateContext(c->window_);
    if (!c->context_) return fail("no OpenGL ES 3.0 context");
    if (SDL_GL_MakeCurrent(c->window_, c->context_) != 0) return fail("cannot use the OpenGL ES context");
    return c;
}

// Runs on half-built objects too, hence the tests. The context goes before its window, and the
// video subsystem they rest on goes last.
GlContext::~GlContext() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (startedVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vec2 GlContext::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 GlContext::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

bool GlContext::setVsync(bool on) {
    return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

bool GlContext::makeCurrent() {
    return SDL_GL_MakeCurrent(window_, context_) == 0;
}

bool GlContext::release() {
    // A null context detaches the one current on the calling thread; context_ itself is kept for a
    // later makeCurrent.
    return SDL_GL_MakeCurrent(window_, nullptr) == 0;
}

void GlContext::swap() {
    SDL_GL_SwapWindow(window_);
}

std::string GlContext::describe() const {
    // glGetString gives null when no context is current on this thread, and a std::string cannot
    // be built from null.
    auto text = [](GLenum what) {
        const GLubyte* s = glGetString(what);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_RENDERER) + ", " + text(GL_VERSION);
}

} // namespace dh
