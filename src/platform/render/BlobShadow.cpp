/*
 * Registers the shadow's size and strength under their member names.
 */
#include "platform/render/BlobShadow.h"

#include "platform/Registry.h"

namespace dh {

DH_REGISTER(BlobShadow) {
    t.field("size", &BlobShadow::size).field("strength", &BlobShadow::strength);
}

} // namespace dh
