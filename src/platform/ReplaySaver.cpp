/*
 * Forwards a save request to the callback the running program installed, and refuses it with a
 * message when there is none.
 */
#include "platform/ReplaySaver.h"

#include <memory>

namespace dh {

namespace {
const bool registered = World::registerSystem(typeid(ReplaySaver), [] { return std::make_unique<ReplaySaver>(); });
} // namespace

bool ReplaySaver::save(const std::string& title, std::string* savedTo, std::string* error) const {
    if (save_) return save_(title, savedTo, error);
    if (error) *error = "this run keeps no recording";
    return false;
}

} // namespace dh
