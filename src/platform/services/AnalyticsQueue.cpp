/*
 * Keeps events in an SQLite table as a first-in, first-out queue ordered by row id. append writes
 * a group in one transaction and trims the table, oldest reads from the front without removing,
 * and removeThrough deletes up to an id once the caller is done with those rows. Failures come
 * back as false or through the error string, with SQLite's own message.
 */
#include "platform/services/AnalyticsQueue.h"

#include <sqlite3.h>

namespace dh {

namespace {

// Finalises the statement on every way out of a method. A failed prepare leaves stmt null, which
// the bool test reports.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    explicit operator bool() const { return stmt != nullptr; }
};

bool fail(sqlite3* db, std::string* error) {
    if (error) *error = std::string("analytics queue: ") + sqlite3_errmsg(db);
    return false;
}

bool exec(sqlite3* db, const char* sql, std::string* error) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK || fail(db, error);
}

} // namespace

std::unique_ptr<AnalyticsQueue> AnalyticsQueue::open(const std::string& path, std::string* error) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    // Wrapped before rc is checked, because SQLite usually hands out a handle even when opening
    // fails and it still has to be closed.
    std::unique_ptr<AnalyticsQueue> queue(new AnalyticsQueue(db));
    if (rc != SQLITE_OK) {
        fail(db, error);
        return nullptr;
    }
    // The prefs store on the main thread shares the file: wait for its short writes.
    sqlite3_busy_timeout(db, 5000);
    // AUTOINCREMENT never gives an id out twice, even after the rows are deleted, so an id sent to
    // a server stays unique to its event in this file.
    if (!exec(db, "PRAGMA synchronous = FULL", error) ||
        !exec(db,
              "CREATE TABLE IF NOT EXISTS analytics_events (id INTEGER PRIMARY KEY AUTOINCREMENT, "
              "name TEXT NOT NULL, params TEXT NOT NULL)",
              error))
        return nullptr;
    return queue;
}

AnalyticsQueue::~AnalyticsQueue() { sqlite3_close(db_); }

bool AnalyticsQueue::append(const std::vector<Event>& events, std::string* error) {
    if (events.empty()) return true;
    // IMMEDIATE takes the write lock at once, so waiting for another writer happens here and not
    // halfway through the inserts.
    if (!exec(db_, "BEGIN IMMEDIATE", error)) return false;
    Statement insert(db_, "INSERT INTO analytics_events (name, params) VALUES (?, ?)");
    if (!insert) {
        fail(db_, error);
        exec(db_, "ROLLBACK", nullptr);
        return false;
    }
    for (const Event& e : events) {
        sqlite3_bind_text(insert.stmt, 1, e.name.data(), static_cast<int>(e.name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert.stmt, 2, e.params.data(), static_cast<int>(e.params.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(insert.stmt) != SQLITE_DONE) {
            // The message is read before the rollback, which would replace it.
            fail(db_, error);
            exec(db_, "ROLLBACK", nullptr);
            return false;
        }
        // A stepped statement must be reset before new values can be bound to it.
        sqlite3_reset(insert.stmt);
    }
    // With a highest id of 10050 this deletes ids up to 50 and leaves 51 to 10050. It shares the
    // transaction with the inserts, so the table is never committed over its limit.
    const std::string trim = "DELETE FROM analytics_events WHERE id <= (SELECT MAX(id) FROM analytics_events) - " +
                             std::to_string(kMaxEvents);
    if (!exec(db_, trim.c_str(), error) || !exec(db_, "COMMIT", error)) {
        exec(db_, "ROLLBACK", nullptr);
        return false;
    }
    return true;
}

// An empty result means an empty queue only if the error is also unset; after a failure partway,
// the rows read so far are returned along with the error.
std::vector<AnalyticsQueue::Event> AnalyticsQueue::oldest(std::size_t count, std::string* error) const {
    std::vector<Event> out;
    Statement select(db_, "SELECT id, name, params FROM analytics_events ORDER BY id LIMIT ?");
    if (!select) {
        fail(db_, error);
        return out;
    }
    sqlite3_bind_int64(select.stmt, 1, static_cast<sqlite3_int64>(count));
    int rc;
    while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
        Event e;
        e.id = sqlite3_column_int64(select.stmt, 0);
        e.name = reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, 1));
        e.params = reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, 2));
        out.push_back(std::move(e));
    }
    if (rc != SQLITE_DONE) fail(db_, error);
    return out;
}

// Deletes by id, not by count: events appended since the batch was read have higher ids and stay.
bool AnalyticsQueue::removeThrough(std::int64_t id, std::string* error) {
    Statement del(db_, "DELETE FROM analytics_events WHERE id <= ?");
    if (!del) return fail(db_, error);
    sqlite3_bind_int64(del.stmt, 1, id);
    return sqlite3_step(del.stmt) == SQLITE_DONE || fail(db_, error);
}

std::size_t AnalyticsQueue::size() const {
    Statement count(db_, "SELECT COUNT(*) FROM analytics_events");
    if (!count || sqlite3_step(count.stmt) != SQLITE_ROW) return 0;
    return static_cast<std::size_t>(sqlite3_column_int64(count.stmt, 0));
}

} // namespace dh
