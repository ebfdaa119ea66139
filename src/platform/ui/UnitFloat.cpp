/*
 * Clamps each written value to 0..1 and sends JSON through the same assignment, so 1.7 in a file
 * becomes 1.
 */
#include "platform/ui/UnitFloat.h"

#include <algorithm>
#include <cmath>

namespace dh {

UnitFloat& UnitFloat::operator=(float value) {
    // NaN is tested first because clamp would let it through.
    value_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    return *this;
}

void FieldCodec<UnitFloat>::read(UnitFloat& v, const Json& j, RefResolver& r) {
    float f = 0;
    FieldCodec<float>::read(f, j, r);
    v = f;
}

} // namespace dh
