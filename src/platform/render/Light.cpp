/*
 * Ties the names colour, intensity, ambient and saturation to Light's members for the registry.
 */
#include "platform/render/Light.h"

#include "platform/Registry.h"

namespace dh {

DH_REGISTER(Light) {
    t.field("colour", &Light::colour).field("intensity", &Light::intensity).field("ambient", &Light::ambient)
        .field("saturation", &Light::saturation);
}

} // namespace dh
