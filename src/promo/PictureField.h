#pragma once
#include <memory>

#include "platform/Registry.h"
#include "platform/render/Texture.h"

namespace dh {

// A picture held by a field (downloaded promo pictures): scenes can only leave it empty; the dump
// shows its size, or null.
template <> struct FieldCodec<std::shared_ptr<const Texture>> {
    static void read(std::shared_ptr<const Texture>& v, const Json& j, RefResolver&) {
        if (!j.is_null()) throw FieldError("a picture is set at run time; give null");
        v.reset();
    }
    static Json write(const std::shared_ptr<const Texture>& v) {
        if (!v) return Json();
        return Json{{"width", v->width()}, {"height", v->height()}};
    }
};

} // namespace dh
