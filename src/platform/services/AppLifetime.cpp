/*
 * Lets the application be asked to quit: the first request sets a flag, logs and records the
 * event, and later ones do nothing.
 */
#include "platform/services/AppLifetime.h"

#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace dh {

void AppLifetime::quit() {
    if (quit_) return;
    quit_ = true;
    Log::line("application: quit");
    world().recordEvent("quit", nlohmann::ordered_json::object());
}

static const bool registered =
    World::registerSystem(typeid(AppLifetime), [] { return std::make_unique<AppLifetime>(); });

} // namespace dh
