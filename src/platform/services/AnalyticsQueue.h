#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace dh {

// Analytics events waiting for upload, in the game's SQLite file in their own table beside the
// prefs: analytics_events(id, name, params). Only the newest kMaxEvents stay. Used by one thread.
class AnalyticsQueue {
public:
    static constexpr std::size_t kMaxEvents = 10000;
    struct Event {
        std::int64_t id = 0;
        std::string name;
        std::string params; // a JSON object
    };

    // Opens the table in an existing store file (the prefs store opens the file first, so that a
    // fresh file is a valid store); ":memory:" keeps the queue for this object's life.
    static std::unique_ptr<AnalyticsQueue> open(const std::string& path, std::string* error);
    ~AnalyticsQueue();
    AnalyticsQueue(const AnalyticsQueue&) = delete;
    AnalyticsQueue& operator=(const AnalyticsQueue&) = delete;

    // Adds the events in one transaction and drops the oldest beyond kMaxEvents.
    bool append(const std::vector<Event>& events, std::string* error);
    std::vector<Event> oldest(std::size_t count, std::string* error) const;
    // Drops every event up to and including `id`: an acknowledged batch.
    bool removeThrough(std::int64_t id, std::string* error);
    std::size_t size() const;

private:
    explicit AnalyticsQueue(sqlite3* db) : db_(db) {}
    sqlite3* db_;
};

} // namespace dh
