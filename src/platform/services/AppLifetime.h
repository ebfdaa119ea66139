#pragma once
#include "platform/World.h"

namespace dh {

// Quitting the application (the Back key with nothing to close, offline). Records a "quit" event;
// the program that runs the world (sim, the window) ends its loop after the frame.
class AppLifetime : public WorldSystem {
public:
    void quit();
    bool quitRequested() const { return quit_; }

private:
    bool quit_ = false;
};

} // namespace dh
