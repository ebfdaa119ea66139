/*
 * Keeps the newest log lines in one process-wide object. line escapes its text before taking the
 * lock, then echoes and stores it under the mutex that also guards reading and settings, so both
 * outputs keep the same order.
 */
#include "platform/Log.h"

#include <cstdio>

#include "platform/Text.h"

namespace dh {

Log& Log::instance() {
    static Log log;
    return log;
}

void Log::line(std::string_view raw) {
    Log& log = instance();
    // Lines often carry outside text; escaped, a CR or LF in it cannot forge another line.
    std::string text = escapeText(raw);
    std::lock_guard lock(log.mutex_);
    // Printed first, because the move below gives the text away.
    if (log.echo_) std::fprintf(stderr, "%s\n", text.c_str());
    log.lines_.push_back(std::move(text));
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
    // A capacity of 0 becomes 1, so the newest line is still kept.
    log.capacity_ = lines == 0 ? 1 : lines;
    while (log.lines_.size() > log.capacity_) log.lines_.pop_front();
}

} // namespace dh
