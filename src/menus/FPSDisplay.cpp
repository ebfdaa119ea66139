/*
 * Keeps a running average of the frame time in onFrame and prints it, with the matching rate, in
 * onDrawGui.
 */
#include "menus/FPSDisplay.h"

#include <cstdio>

#include "platform/World.h"
#include "platform/render/Gui.h"

namespace dh {

void FPSDisplay::onFrame() {
    // Moves a tenth of the way per frame, which steadies the digits: from 0.020, a frame of 0.030
    // gives 0.021.
    deltaTime += (world().deltaTime() - deltaTime) * 0.1f;
}

int FPSDisplay::textHeight(Vec2 screen) {
    const int h = static_cast<int>(screen.y);
    // Integer division throughout: a height of 1080 gives 43.
    return h / 2 * 2 / 25;
}

std::string FPSDisplay::text() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", deltaTime * 1000.0f, 1.0f / deltaTime);
    return buf;
}

void FPSDisplay::onDrawGui() {
    const Vec2 screen = Gui::screenSize();
    const auto s = static_cast<float>(textHeight(screen));
    Gui::label({0, 0, screen.x, s}, text(), s, Colour{1, 1, 1, 1}, GuiAlign::Left, GuiVAlign::Top);
}

DH_REGISTER(FPSDisplay) {
    t.field("deltaTime", &FPSDisplay::deltaTime);
}

} // namespace dh
