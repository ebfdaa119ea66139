#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "platform/Registry.h"
#include "platform/services/AdNetworkA.h"

namespace dh {

// An ad object of network A in a field: made at run time by the ad manager, so a scene may only
// leave it empty; the dump shows its unit and whether it is loaded.
template <class T> struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<AdObjectA, T>>> {
    static void read(std::shared_ptr<T>& v, const Json& j, RefResolver&) {
        if (!j.is_null()) throw FieldError("an ad object is made at run time; only null can be given");
        v.reset();
    }
    static void write(const std::shared_ptr<T>& v, Json& out) {
        if (!v) {
            out = nullptr;
            return;
        }
        out = Json{{"unit", v->unitId()}, {"loaded", v->isLoaded()}};
    }
};

} // namespace dh
