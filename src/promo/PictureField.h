#pragma once
#include <memory>

#include "platform/Registry.h"

namespace dh {

class Texture;

// A picture held by a field (downloaded promo pictures): scenes can only leave it empty; the dump
// shows its size, or null.
template <> struct FieldCodec<std::shared_ptr<const Texture>> {
    static void read(std::shared_ptr<const Texture>& v, const Json& j, RefResolver&);
    static void write(const std::shared_ptr<const Texture>& v, Json& out);
};

} // namespace dh
