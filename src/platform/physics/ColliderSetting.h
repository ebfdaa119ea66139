#pragma once
#include <atomic>
#include <cstdint>

#include "platform/Registry.h"

namespace dh {

// Counts the writes that changed a collider setting, on any collider: the physics reads every
// collider's settings again only after one changed, rather than every collider every frame.
class ColliderSettings {
public:
    static std::uint64_t writes() { return writes_.load(std::memory_order_relaxed); }

protected:
    static void changed() { writes_.fetch_add(1, std::memory_order_relaxed); }

private:
    static inline std::atomic<std::uint64_t> writes_{0};
};

// A number that Bullet's copy of a collider is built from (trigger flag, layer, centre, sizes):
// reads as its value, and a write that changes it is counted.
template <class T> class ColliderSetting : ColliderSettings {
public:
    ColliderSetting() = default;
    ColliderSetting(const T& value) : value_(value) {}
    ColliderSetting(const ColliderSetting&) = default;
    ColliderSetting& operator=(const ColliderSetting& other) { return *this = other.value_; }
    ColliderSetting& operator=(const T& value) {
        if (!(value == value_)) {
            value_ = value;
            changed();
        }
        return *this;
    }

    operator const T&() const { return value_; }
    friend bool operator==(const ColliderSetting& a, const T& b) { return a.value_ == b; }
    const T& get() const { return value_; }
    const T* operator->() const { return &value_; }

private:
    T value_{};
};

template <class T> struct FieldCodec<ColliderSetting<T>> {
    static void read(ColliderSetting<T>& v, const Json& j, RefResolver& r) {
        T value = v.get();
        FieldCodec<T>::read(value, j, r);
        v = value;
    }
    static void write(const ColliderSetting<T>& v, Json& out) { FieldCodec<T>::write(v.get(), out); }
};

} // namespace dh
