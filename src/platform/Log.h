#pragma once
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace dh {

// The engine's debug log: one line per event, to stderr (when echo is on) and to a ring buffer
// that tests and the sim dump read back. Safe to call from any thread.
class Log {
public:
    static void line(std::string_view text);
    static std::vector<std::string> recent();
    static void clear();
    static void setEcho(bool echo);
    static void setCapacity(std::size_t lines);

private:
    static Log& instance();
    std::mutex mutex_;
    std::deque<std::string> lines_;
    std::size_t capacity_ = 4096;
    bool echo_ = true;
};

} // namespace dh
