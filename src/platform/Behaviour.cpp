/*
 * Forwards timers, routines and calls by name to the world with this behaviour as their owner;
 * nothing is stored here.
 */
#include "platform/Behaviour.h"

#include "platform/Log.h"
#include "platform/World.h"

namespace dh {

void Behaviour::invokeLater(std::string_view op, float seconds) { world().scheduleInvoke(*this, op, seconds); }

void Behaviour::cancelInvokes() { world().cancelInvokes(*this); }

void Behaviour::cancelInvokes(std::string_view op) { world().cancelInvokes(*this, op); }

bool Behaviour::isInvoking(std::string_view op) const { return world().hasInvoke(*this, op); }

void Behaviour::startRoutine(Routine routine) { world().startRoutine(*this, std::move(routine)); }

void Behaviour::stopRoutines() { world().stopRoutines(*this); }

// World::call is static, so unlike the others this does not go through the owning object.
bool Behaviour::call(std::string_view op, const OpArg& arg) { return World::call(*this, op, arg); }

} // namespace dh
