/*
 * Ties the names points, width, colour and worldSpace to LineRenderer's members for the registry.
 */
#include "platform/render/LineRenderer.h"

#include "platform/Registry.h"

namespace dh {

DH_REGISTER(LineRenderer) {
    t.field("points", &LineRenderer::points)
        .field("width", &LineRenderer::width)
        .field("colour", &LineRenderer::colour)
        .field("worldSpace", &LineRenderer::worldSpace);
}

} // namespace dh
