/*
 * Turns a backend name into a working object. Each failure ends in the silent backend, so the
 * result is never null and the game runs the same without a sound device.
 */
#include "platform/audio/AudioBackend.h"

#include <string>

#include "platform/Log.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SdlAudioBackend.h"

namespace dh {

std::unique_ptr<AudioBackend> AudioBackend::create(std::string_view name) {
    if (name == "sdl") {
        std::string error;
        if (auto sdl = SdlAudioBackend::open(&error)) {
            // Made ahead of their first sounds, without holding up the start.
            ClipLibrary::shared().prepareAllInBackground();
            return sdl;
        }
        Log::line("audio: no sound device (" + error + "), playing silently");
    } else if (name != "null") {
        Log::line("audio: unknown backend '" + std::string(name) + "', playing silently");
    }
    // Asking for "null" also ends here, but without a log line, as silence was wanted.
    return std::make_unique<NullAudioBackend>();
}

} // namespace dh
