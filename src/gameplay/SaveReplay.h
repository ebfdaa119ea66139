#pragma once
#include <string>

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"

namespace dh {

// The "save replay" button of the win and loss screens: writes the session's recording into the
// player's data folder, named after the level and `outcome`, and says on `Status` which file it
// wrote or why it could not.
class SaveReplay : public Behaviour {
public:
    std::string outcome; // "won" or "lost"
    Ref<SceneObject> Status;

    void Save();
    void onActivate() override;

private:
    void say(const std::string& text);
};

} // namespace dh
