/*
 * Lists the Material fields that can be reached by name; `picture` is left out, being set in code.
 */
#include "platform/render/Material.h"

namespace dh {

void Material::reflect(RecordFields<Material>& f) {
    f.field("colour", &Material::colour)
        .field("texture", &Material::texture)
        .field("xray", &Material::xray)
        .field("unlit", &Material::unlit)
        .field("glow", &Material::glow);
}

} // namespace dh
