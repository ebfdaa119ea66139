#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace dh {

class SceneObject;
// Tells the object's world that its tag went from `before` to its current text.
void tagChanged(SceneObject& owner, const std::string& before);

// An object's tag: reads as its text; every write is counted, so that lists of the objects with a
// tag know when they must look again, and the world's index of tags hears of it.
class Tag {
public:
    Tag() = default;
    Tag(const Tag& other) : text_(other.text_) {}
    Tag& operator=(const Tag& other) { return *this = other.text_; }
    Tag& operator=(std::string text) {
        std::string before = std::exchange(text_, std::move(text));
        writes_.fetch_add(1, std::memory_order_relaxed);
        if (owner_ && before != text_) tagChanged(*owner_, before);
        return *this;
    }
    Tag& operator=(const char* text) { return *this = std::string(text); }

    const std::string& str() const { return text_; }
    operator const std::string&() const { return text_; }
    operator std::string_view() const { return text_; }
    bool empty() const { return text_.empty(); }
    friend bool operator==(const Tag& a, std::string_view b) { return a.text_ == b; }

    // How many tag writes there have been, on any object.
    static std::uint64_t writes() { return writes_.load(std::memory_order_relaxed); }

private:
    friend class SceneObject;
    std::string text_;
    SceneObject* owner_ = nullptr; // set by the object that holds this tag
    static inline std::atomic<std::uint64_t> writes_{0};
};

// Tags go into JSON (the sim dump) as their text.
template <class Json> void to_json(Json& j, const Tag& tag) {
    j = tag.str();
}

} // namespace dh
