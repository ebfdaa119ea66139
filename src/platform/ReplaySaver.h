#pragma once
#include <functional>
#include <string>

#include "platform/World.h"

namespace dh {

// Lets a screen's "save replay" button write the session's recording: the program running the
// world (the window or a headless run) keeps the recording and says how it is saved; a world
// without one refuses with a line for the player.
class ReplaySaver : public WorldSystem {
public:
    // Writes the recording under a name built from `title`; `savedTo` is where it went.
    using Save = std::function<bool(const std::string& title, std::string* savedTo, std::string* error)>;
    void setSave(Save save) { save_ = std::move(save); }
    bool save(const std::string& title, std::string* savedTo, std::string* error) const;

private:
    Save save_;
};

} // namespace dh
