/*
 * Hands each new listener to the world's AudioSystem, if there is one, which later asks whether it
 * is enabled.
 */
#include "platform/audio/AudioListener.h"

#include "platform/World.h"
#include "platform/audio/AudioSystem.h"

namespace dh {

void AudioListener::onCreate() {
    if (auto* system = world().system<AudioSystem>()) system->addListener(*this);
}

DH_REGISTER(AudioListener) {}

} // namespace dh
