#pragma once
#include <string>
#include <vector>

#include "platform/World.h"

namespace dh {

// Opens web pages: http and https only. Headless runs record the address as a "url" event; the
// windowed game hands it to the desktop opener as one argument, never through a shell.
class UrlOpener : public WorldSystem {
public:
    // True when the address was opened (or recorded); a refused address is one log line.
    bool open(const std::string& url);
    void setLaunch(bool launch) { launch_ = launch; }
    static bool acceptable(const std::string& url);
    // Reaps openers that have finished.
    void step(World&) override;

private:
    bool launch_ = false;
    std::vector<int> children_;
};

} // namespace dh
