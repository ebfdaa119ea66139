/*
 * Feeds recorded input to a world and steers the window's playback speed. afterInput notes the
 * world's frame number, and the key handler and the caption both go by that note, so they are
 * right only while it runs for every frame.
 */
#include "app/ReplayViewer.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>

#include "platform/World.h"
#include "platform/render/Gui.h"
#include "platform/window/Window.h"

namespace dh {

void ReplayViewer::afterInput(World& world) {
    frame_ = world.frame();
    if (frame_ <= playback_.frames()) {
        world.input().restore(playback_.at(frame_));
    } else {
        world.input().restore({});
    }
    // With 100 recorded frames, frame 100 still gets its input and then stops the clock; a frame
    // 101 would get an empty state.
    if (frame_ >= playback_.frames()) window_.setSpeed(0);
}

void ReplayViewer::onKey(int key) {
    // Without this return a key could set the window's speed again after the end.
    if (frame_ >= playback_.frames()) return;
    if (key == SDLK_SPACE) paused_ = !paused_;
    if (key == SDLK_1) speed_ = 1;
    if (key == SDLK_2) speed_ = 2;
    if (key == SDLK_4) speed_ = 4;
    window_.setSpeed(paused_ ? 0 : speed_);
}

void ReplayViewer::overlay() const {
    const Vec2 screen = Gui::screenSize();
    const float size = std::max(16.0f, screen.y / 36);
    const long total = playback_.frames();
    const char* state = frame_ >= total ? "ended" : paused_ ? "paused" : nullptr;
    char text[160];
    if (state)
        std::snprintf(text, sizeof text, "REPLAY  %s  %ld / %ld   Space pause  1 2 4 speed", state, frame_, total);
    else
        std::snprintf(text, sizeof text, "REPLAY  %gx  %ld / %ld   Space pause  1 2 4 speed", speed_, frame_, total);
    const GuiRect band{screen.x * 0.2f, size * 0.4f, screen.x * 0.6f, size * 1.6f};
    Gui::box(band, Colour{0, 0, 0, 0.55f}, size * 0.5f);
    Gui::label(band, text, size, Colour{1, 0.85f, 0.3f, 1}, GuiAlign::Centre);
}

} // namespace dh
