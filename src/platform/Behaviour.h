#pragma once
#include <string_view>

#include "platform/Component.h"
#include "platform/Registry.h"
#include "platform/Routine.h"

namespace dh {

// A script component: plain public fields the scene assigns, operations called by name, and the
// lifecycle hooks of Component. Adds delayed calls and resumable routines on the game clock.
class Behaviour : public Component {
public:
    // Calls this behaviour's own operation `op` after `seconds` of game time. The call still runs
    // when the behaviour was disabled or its object deactivated; it dies with the behaviour.
    void invokeLater(std::string_view op, float seconds);
    // Drops all pending delayed calls of this behaviour, or only those of one operation.
    void cancelInvokes();
    void cancelInvokes(std::string_view op);
    bool isInvoking(std::string_view op) const;

    // Runs the routine to its first wait now; the world resumes it after each wait.
    void startRoutine(Routine routine);
    void stopRoutines();

    // Calls an operation of this behaviour by name; false when it has none of that name.
    bool call(std::string_view op, const OpArg& arg = {});
};

} // namespace dh
