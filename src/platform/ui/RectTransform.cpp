/*
 * Checks a widget's layout numbers and registers them as fields.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <string>

#include "platform/Registry.h"

namespace dh {

std::string RectTransform::validate() const {
    auto finite = [](Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); };
    // Comes before the order check, because comparisons with NaN are false and would let a NaN
    // anchor through. Equal anchors pass; they are the case where `size` alone sets the extent.
    if (!finite(anchorMin) || !finite(anchorMax) || !finite(pivot) || !finite(offset) || !finite(size))
        return "a field is not a finite number";
    if (anchorMin.x > anchorMax.x || anchorMin.y > anchorMax.y)
        return "anchorMin: must not lie beyond anchorMax";
    return {};
}

DH_REGISTER(RectTransform) {
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("offset", &RectTransform::offset)
        .field("size", &RectTransform::size);
}

} // namespace dh
