#include "platform/Log.h"

#include <cstdio>

namespace dh {

Log& Log::instance() {
    static Log log;
    return log;
}

void Log::line(std::string_view text) {
    Log& log = instance();
    std::lock_guard lock(log.mutex_);
    if (log.echo_) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    log.lines_.emplace_back(text);
    while (log.lines_.size() > log.capacity_) log.lines_.pop_front();
}

std::vector<std::string> Log::recent() {
    Log& log = instance();
    std::lock_guard lock(log.mutex_);
    return {log.lines_.begin(), log.lines_.end()};
}

void Log::clear() {
    Log& log = instance();
    std::lock_guard lock(log.mutex_);
    log.lines_.clear();
}

void Log::setEcho(bool echo) {
    Log& log = instance();
    std::lock_guard lock(log.mutex_);
    log.echo_ = echo;
}

void Log::setCapacity(std::size_t lines) {
    Log& log = instance();
    std::lock_guard lock(log.mutex_);
    log.capacity_ = lines == 0 ? 1 : lines;
    while (log.lines_.size() > log.capacity_) log.lines_.pop_front();
}

} // namespace dh
