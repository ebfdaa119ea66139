#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace dh {

// An object's tag: reads as its text; every write is counted, so that lists of the objects with a
// tag know when they must look again.
class Tag {
public:
    Tag() = default;
    Tag(const Tag& other) : text_(other.text_) {}
    Tag& operator=(const Tag& other) { return *this = other.text_; }
    Tag& operator=(std::string text) {
        text_ = std::move(text);
        writes_.fetch_add(1, std::memory_order_relaxed);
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
    std::string text_;
    static inline std::atomic<std::uint64_t> writes_{0};
};

// Tags go into JSON (the sim dump) as their text.
template <class Json> void to_json(Json& j, const Tag& tag) {
    j = tag.str();
}

} // namespace dh
