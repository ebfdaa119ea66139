#pragma once
#include <string>
#include <sys/types.h>

namespace dh {

// A private X server for GL tests: Xvfb on a display number it picks itself (-displayfd), so
// parallel test processes never collide. DISPLAY points at it while it runs.
class XvfbDisplay {
public:
    XvfbDisplay() = default;
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // False with the reason (no Xvfb installed, it did not start) in *why.
    bool start(std::string* why);
    const std::string& display() const { return display_; }

    // Whether an Xvfb binary is on the PATH.
    static bool installed();

private:
    pid_t pid_ = -1;
    std::string display_;
};

} // namespace dh
