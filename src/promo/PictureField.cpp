/*
 * Lets the registry handle a picture field: reading accepts null alone and clears the field, while
 * writing gives just the size, so the output for a set picture cannot be read back.
 */
#include "promo/PictureField.h"

#include <nlohmann/json.hpp>

#include "platform/render/Texture.h"

namespace dh {

void FieldCodec<std::shared_ptr<const Texture>>::read(std::shared_ptr<const Texture>& v, const Json& j,
                                                      RefResolver&) {
    if (!j.is_null()) throw FieldError("a picture is set at run time; give null");
    v.reset();
}

void FieldCodec<std::shared_ptr<const Texture>>::write(const std::shared_ptr<const Texture>& v, Json& out) {
    if (!v)
        out = nullptr;
    else
        out = Json{{"width", v->width()}, {"height", v->height()}};
}

} // namespace dh
