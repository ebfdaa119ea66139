/*
 * Registers the sky, horizon and fog colours and both fog distances under their member names.
 */
#include "platform/render/Environment.h"

#include "platform/Registry.h"

namespace dh {

DH_REGISTER(Environment) {
    t.field("sky", &Environment::sky)
        .field("horizon", &Environment::horizon)
        .field("fog", &Environment::fog)
        .field("fogStart", &Environment::fogStart)
        .field("fogEnd", &Environment::fogEnd);
}

} // namespace dh
