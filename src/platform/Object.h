#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

namespace dh {

// Shared between an object and every handle to it; outlives the object so handles can tell it is gone.
struct Lifeline {
    bool alive = true;
};

// Base of everything a handle can point at: scene objects and their components.
class Object {
public:
    Object() : life_(std::make_shared<Lifeline>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->alive = false; }

    bool alive() const { return life_->alive; }
    const std::shared_ptr<Lifeline>& lifeline() const { return life_; }

protected:
    void markGone() { life_->alive = false; }

private:
    std::shared_ptr<Lifeline> life_;
};

// A weak handle: reads as none once its target is destroyed ("gone"). An inactive target is not gone.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target), life_(target ? target->lifeline() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool gone() const { return get() == nullptr; }
    // True when the handle was never set, as opposed to set and since destroyed.
    bool empty() const { return life_ == nullptr; }
    void reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<Lifeline> life_;
};

} // namespace dh
