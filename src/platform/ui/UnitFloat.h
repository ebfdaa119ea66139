#pragma once
#include "platform/Registry.h"

namespace dh {

// A float that stays in 0..1: every write clamps (not a number reads 0). Scene files and sim
// "set" steps write through it too.
class UnitFloat {
public:
    UnitFloat(float value = 0) { *this = value; }
    UnitFloat& operator=(float value);
    UnitFloat& operator+=(float d) { return *this = value_ + d; }
    UnitFloat& operator-=(float d) { return *this = value_ - d; }
    operator float() const { return value_; }

private:
    float value_ = 0;
};

template <> struct FieldCodec<UnitFloat> {
    static void read(UnitFloat& v, const Json& j, RefResolver& r);
    static void write(const UnitFloat& v, Json& out) { FieldCodec<float>::write(v, out); }
};

} // namespace dh
