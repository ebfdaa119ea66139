#include "platform/PrefsStore.h"

#include "platform/Log.h"
#include "platform/Text.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace dh {

namespace {

constexpr std::array<std::string_view, 3> kTypeNames = {"int", "float", "string"};

// The CHECK keeps rows well typed even when someone edits the file with the sqlite3 tool.
constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS prefs ("
                                " key TEXT PRIMARY KEY NOT NULL,"
                                " type TEXT NOT NULL,"
                                " value NOT NULL,"
                                " CHECK ((type = 'int' AND typeof(value) = 'integer')"
                                "     OR (type = 'float' AND typeof(value) = 'real')"
                                "     OR (type = 'string' AND typeof(value) = 'text')))";

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

using Cache = std::map<std::string, PrefsStore::Value, std::less<>>;

void report(std::string* out, std::string text) {
    if (out) *out = std::move(text);
}

// Why an attempt to open a file failed: a file that is not a store is moved aside, anything else
// (permissions, a missing folder, a lock held elsewhere) is the caller's problem.
struct Failure {
    bool broken;
    std::string reason;
    bool busy = false; // another connection held a lock SQLite would not wait for
};

bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

Failure sqlFailure(sqlite3* db, int rc) {
    const int primary = rc & 0xff;
    return {isDamage(rc), sqlite3_errmsg(db), primary == SQLITE_BUSY || primary == SQLITE_LOCKED};
}

StmtPtr prepare(sqlite3* db, const char* sql, int* rc) {
    sqlite3_stmt* stmt = nullptr;
    *rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    return StmtPtr(stmt);
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : "";
}

std::optional<Failure> quickCheck(sqlite3* db) {
    int rc = 0;
    StmtPtr stmt = prepare(db, "PRAGMA quick_check", &rc);
    if (rc != SQLITE_OK) return sqlFailure(db, rc);
    rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_ROW) return sqlFailure(db, rc);
    std::string verdict = columnText(stmt.get(), 0);
    if (verdict != "ok") return Failure{true, "integrity check: " + verdict};
    return std::nullopt;
}

// Counts the tables and reports whether `prefs` has exactly our columns with `key` as its key.
std::optional<Failure> checkSchema(sqlite3* db, bool* empty) {
    int rc = 0;
    StmtPtr tables = prepare(db, "SELECT name FROM sqlite_master WHERE type = 'table'", &rc);
    if (rc != SQLITE_OK) return sqlFailure(db, rc);
    bool hasPrefs = false;
    int count = 0;
    while ((rc = sqlite3_step(tables.get())) == SQLITE_ROW) {
        ++count;
        hasPrefs = hasPrefs || columnText(tables.get(), 0) == "prefs";
    }
    if (rc != SQLITE_DONE) return sqlFailure(db, rc);
    *empty = count == 0;
    if (*empty) return std::nullopt;
    if (!hasPrefs) return Failure{true, "it has no prefs table"};

    StmtPtr columns = prepare(db, "PRAGMA table_info(prefs)", &rc);
    if (rc != SQLITE_OK) return sqlFailure(db, rc);
    std::vector<std::string> names;
    bool keyIsPrimary = false;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
        names.push_back(columnText(columns.get(), 1));
        if (names.back() == "key") keyIsPrimary = sqlite3_column_int(columns.get(), 5) == 1;
    }
    if (rc != SQLITE_DONE) return sqlFailure(db, rc);
    if (names != std::vector<std::string>{"key", "type", "value"} || !keyIsPrimary)
        return Failure{true, "its prefs table is not (key primary key, type, value)"};
    return std::nullopt;
}

std::optional<Failure> exec(sqlite3* db, const char* sql) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return sqlFailure(db, rc);
    return std::nullopt;
}

// Every acknowledged write must survive a kill and, as far as the disk keeps its promises, a power
// cut: WAL with a sync of the log on each commit costs one fsync per write.
std::optional<Failure> makeDurable(sqlite3* db, bool inMemory) {
    if (inMemory) return std::nullopt;
    int rc = 0;
    StmtPtr mode = prepare(db, "PRAGMA journal_mode = WAL", &rc);
    if (rc != SQLITE_OK) return sqlFailure(db, rc);
    rc = sqlite3_step(mode.get());
    if (rc != SQLITE_ROW) return sqlFailure(db, rc);
    if (columnText(mode.get(), 0) != "wal") return Failure{false, "cannot switch the file to WAL journaling"};
    return exec(db, "PRAGMA synchronous = FULL");
}

std::optional<Failure> loadRows(sqlite3* db, Cache* cache) {
    int rc = 0;
    StmtPtr rows = prepare(db, "SELECT key, type, value FROM prefs", &rc);
    if (rc != SQLITE_OK) return sqlFailure(db, rc);
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        std::string key = columnText(rows.get(), 0);
        const std::string type = columnText(rows.get(), 1);
        const int storage = sqlite3_column_type(rows.get(), 2);
        if (type == kTypeNames[0] && storage == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(rows.get(), 2);
            if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
                return Failure{true, "key '" + key + "' holds an int out of range"};
            cache->emplace(std::move(key), static_cast<std::int32_t>(v));
        } else if (type == kTypeNames[1] && storage == SQLITE_FLOAT) {
            cache->emplace(std::move(key), static_cast<float>(sqlite3_column_double(rows.get(), 2)));
        } else if (type == kTypeNames[2] && storage == SQLITE_TEXT) {
            cache->emplace(std::move(key), columnText(rows.get(), 2));
        } else {
            return Failure{true, "key '" + key + "' has a value that does not fit its type '" + type + "'"};
        }
    }
    if (rc != SQLITE_DONE) return sqlFailure(db, rc);
    return std::nullopt;
}

struct Opened {
    DbPtr db;
    StmtPtr upsert;
    Cache cache;
};

constexpr char kMagic[] = "SQLite format 3"; // with its terminating zero: the file's first 16 bytes

// What lies at the store's path before SQLite is let near it: SQLite would block on a FIFO,
// replace a device and take a file too short for a header as an empty database (deleting a
// journal beside it), so only a regular file, or nothing, goes on.
enum class FileKind { Missing, Empty, Database, ShortDatabase, Foreign };

const char* describeMode(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::variant<FileKind, std::string> inspect(const std::string& path) {
    struct stat st {};
    struct stat link {};
    const bool isLink = ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
    if (::stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) return std::string(std::strerror(errno));
        if (isLink) return std::string("it is a symlink to a file that does not exist");
        return FileKind::Missing;
    }
    if (!S_ISREG(st.st_mode))
        return std::string("it is ") + describeMode(st.st_mode) + (isLink ? " (through a symlink)" : "") +
               ", not a store file";
    // Non-blocking, and checked again on the open file, in case the path changed meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::string(std::strerror(errno));
    char header[100];
    ssize_t got = -1;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) got = ::pread(fd, header, sizeof header, 0);
    ::close(fd);
    if (got < 0) return std::string("it cannot be read as a regular file");
    if (got == 0) return FileKind::Empty;
    if (got < static_cast<ssize_t>(sizeof kMagic) || std::memcmp(header, kMagic, sizeof kMagic) != 0)
        return FileKind::Foreign;
    return got < static_cast<ssize_t>(sizeof header) ? FileKind::ShortDatabase : FileKind::Database;
}

bool besideExists(const std::string& path, const char* suffix) {
    struct stat st {};
    return ::lstat((path + suffix).c_str(), &st) == 0;
}

bool besideHoldsData(const std::string& path, const char* suffix) {
    struct stat st {};
    return ::stat((path + suffix).c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

std::optional<Failure> rollback(sqlite3* db, Failure failure) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return failure;
}

// Checks the file and loads its rows inside one write transaction, creating the table only in
// an empty file: a second process opening the same new store waits on the lock, then finds the
// table made. Nothing is written to a file that is not found valid, so one moved aside keeps its
// bytes.
std::optional<Failure> checkAndLoad(sqlite3* db, Cache* cache) {
    if (auto failure = exec(db, "BEGIN IMMEDIATE")) return failure;
    bool empty = false;
    if (auto failure = quickCheck(db)) return rollback(db, *failure);
    if (auto failure = checkSchema(db, &empty)) return rollback(db, *failure);
    if (empty) {
        if (auto failure = exec(db, kSchema)) return rollback(db, *failure);
    }
    if (auto failure = loadRows(db, cache)) return rollback(db, *failure);
    return exec(db, "COMMIT");
}

std::variant<Opened, Failure> attempt(const std::string& path) {
    const bool inMemory = path == ":memory:";
    if (!inMemory) {
        const auto kind = inspect(path);
        if (const auto* refusal = std::get_if<std::string>(&kind)) return Failure{false, *refusal};
        switch (std::get<FileKind>(kind)) {
        case FileKind::Foreign: return Failure{true, "it does not start with a database header"};
        // Both are also what another process creating the same store leaves for a moment, so
        // they count as damage only once they last (the attempt is retried like a busy lock).
        case FileKind::ShortDatabase: return Failure{true, "its database header is cut short", true};
        case FileKind::Missing:
        case FileKind::Empty:
            // SQLite deletes the log beside an empty database; the log may hold every write.
            if (besideHoldsData(path, "-wal"))
                return Failure{true, "it is empty, but the write-ahead log beside it is not", true};
            break;
        case FileKind::Database: break;
        }
    }
    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    DbPtr db(raw);
    if (rc != SQLITE_OK) return Failure{false, db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc)};
    // SQLite falls back to reading when it may not write; every write would then fail quietly.
    if (sqlite3_db_readonly(db.get(), "main") == 1) return Failure{false, "the file is read-only"};
    sqlite3_busy_timeout(db.get(), 2000);

    Opened opened{std::move(db), nullptr, {}};
    if (auto failure = checkAndLoad(opened.db.get(), &opened.cache)) return *failure;
    if (auto failure = makeDurable(opened.db.get(), inMemory)) return *failure;

    int prepared = 0;
    opened.upsert =
        prepare(opened.db.get(), "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?, ?, ?)", &prepared);
    if (prepared != SQLITE_OK) return sqlFailure(opened.db.get(), prepared);
    return opened;
}

// Two processes opening one new store can each hold a lock the other needs (one switching the
// file to WAL, the other committing), or one can see the other's file half made; SQLite gives up
// at once rather than wait, so the whole attempt is tried again for a while.
std::variant<Opened, Failure> attemptPatiently(const std::string& path) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    auto result = attempt(path);
    while (std::holds_alternative<Failure>(result) && std::get<Failure>(result).busy &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        result = attempt(path);
    }
    return result;
}

// Only what looks like one of our stores gone bad is moved aside; any other file is someone
// else's and is left alone.
bool looksLikeStore(const std::string& path) {
    const auto kind = inspect(path);
    const auto* k = std::get_if<FileKind>(&kind);
    if (k && (*k == FileKind::Database || *k == FileKind::ShortDatabase)) return true;
    return besideExists(path, "-wal") || besideExists(path, "-journal");
}

// Renames the file (when there is one), and any journal beside it, to the first free
// `<path>.broken-<n>`.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& path, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target;
    for (int n = 1;; ++n) {
        target = path;
        target += ".broken-" + std::to_string(n);
        if (!fs::exists(fs::symlink_status(target, ec))) break;
    }
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        fs::path side = path;
        side += suffix;
        if (!fs::exists(fs::symlink_status(side, ec))) continue;
        fs::path sideTarget = target;
        sideTarget += suffix;
        fs::rename(side, sideTarget, ec);
        if (ec) {
            *error = "cannot move " + side.string() + " aside: " + ec.message();
            return std::nullopt;
        }
    }
    return target;
}

} // namespace

std::string_view PrefsStore::Entry::type() const { return kTypeNames[value.index()]; }

std::unique_ptr<PrefsStore> PrefsStore::open(const std::filesystem::path& path, std::string* error) {
    auto result = attemptPatiently(path.string());
    if (auto* failure = std::get_if<Failure>(&result); failure && failure->broken && path != ":memory:") {
        if (!looksLikeStore(path.string())) {
            report(error, "prefs store " + path.string() + " is not a store (" + failure->reason +
                              "); it was left as it is");
            return nullptr;
        }
        std::string moveError;
        const auto moved = moveAside(path, &moveError);
        if (!moved) {
            report(error, "prefs store " + path.string() + " is damaged (" + failure->reason + ") and " + moveError);
            return nullptr;
        }
        Log::line("prefs: " + path.string() + " is not a valid store (" + failure->reason + "); moved it to " +
                  moved->string() + " and started a fresh one");
        result = attemptPatiently(path.string());
    }
    if (auto* failure = std::get_if<Failure>(&result)) {
        report(error, "cannot open prefs store " + path.string() + ": " + failure->reason);
        return nullptr;
    }
    auto& opened = std::get<Opened>(result);
    std::unique_ptr<PrefsStore> store(
        new PrefsStore(opened.db.release(), opened.upsert.release(), std::move(opened.cache)));
    store->path_ = path;
    return store;
}

std::optional<std::filesystem::path> PrefsStore::defaultPath(std::string* why) {
    namespace fs = std::filesystem;
    std::string reasons;
    const auto note = [&reasons](const std::string& reason) { reasons += (reasons.empty() ? "" : "; ") + reason; };
    // Tried in order: a folder that cannot be created falls through to the next.
    const std::pair<const char*, fs::path> bases[] = {{"XDG_DATA_HOME", ""}, {"HOME", fs::path(".local") / "share"}};
    for (const auto& [variable, below] : bases) {
        const char* value = std::getenv(variable);
        if (!value || !*value) {
            note(std::string(variable) + " is not set");
            continue;
        }
        if (!fs::path(value).is_absolute()) {
            note(std::string(variable) + " is not an absolute path");
            continue;
        }
        const fs::path folder = fs::path(value) / below / "dinohunt";
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (!ec && fs::is_directory(folder, ec)) return folder / "prefs.db";
        note("cannot create " + folder.string() + " (from " + variable + "): " + (ec ? ec.message() : "not a folder"));
    }
    report(why, "no usable per-user data folder for the prefs store (" + reasons + ")");
    return std::nullopt;
}

PrefsStore::PrefsStore(sqlite3* db, sqlite3_stmt* upsert, Cache cache)
    : db_(db), upsert_(upsert), cache_(std::move(cache)) {}

PrefsStore::~PrefsStore() {
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
}

std::int32_t PrefsStore::getInt(std::string_view key, std::int32_t def) const {
    const auto it = cache_.find(key);
    const auto* value = it == cache_.end() ? nullptr : std::get_if<std::int32_t>(&it->second);
    return value ? *value : def;
}

float PrefsStore::getFloat(std::string_view key, float def) const {
    const auto it = cache_.find(key);
    const auto* value = it == cache_.end() ? nullptr : std::get_if<float>(&it->second);
    return value ? *value : def;
}

std::string PrefsStore::getString(std::string_view key, std::string_view def) const {
    const auto it = cache_.find(key);
    const auto* value = it == cache_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return value ? *value : std::string(def);
}

bool PrefsStore::hasKey(std::string_view key) const { return cache_.find(key) != cache_.end(); }

bool PrefsStore::setInt(std::string_view key, std::int32_t value) { return write(key, value); }
bool PrefsStore::addInt(std::string_view key, std::int32_t delta) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    const std::int64_t sum = std::int64_t{getInt(key)} + delta;
    return setInt(key, static_cast<std::int32_t>(std::clamp(sum, lo, hi)));
}

bool PrefsStore::setFloat(std::string_view key, float value) { return write(key, value); }
bool PrefsStore::setString(std::string_view key, std::string_view value) { return write(key, std::string(value)); }

// Runs the prepared upsert for one key; the statement is reset for the next one.
bool PrefsStore::bindAndStep(std::string_view key, const Value& value) {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const std::string_view type = kTypeNames[value.index()];
    sqlite3_bind_text(upsert_, 2, type.data(), static_cast<int>(type.size()), SQLITE_STATIC);
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(upsert_, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(upsert_, 3, *f);
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    const int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    return rc == SQLITE_DONE;
}

bool PrefsStore::write(std::string_view key, Value value) {
    // Text that is not UTF-8 could not be read back as text by anything that reads the store.
    const auto* text = std::get_if<std::string>(&value);
    if (!isUtf8(key) || (text && !isUtf8(*text))) {
        Log::line("prefs: refused to store '" + std::string(key) + "': not UTF-8 text");
        return false;
    }
    auto it = cache_.find(key);
    // The file holds this value already: a commit (and its wait for the disk) would change nothing.
    if (it != cache_.end() && it->second == value && !unsaved_.contains(key)) return true;
    const bool stored = bindAndStep(key, value);
    const std::string failure = stored ? "" : sqlite3_errmsg(db_);

    if (it != cache_.end()) {
        it->second = std::move(value);
    } else {
        cache_.emplace(std::string(key), std::move(value));
    }
    if (!stored) {
        unsaved_.emplace(key);
        Log::line("prefs: could not store '" + std::string(key) + "': " + failure);
        return false;
    }
    if (const auto u = unsaved_.find(key); u != unsaved_.end()) unsaved_.erase(u);
    return true;
}

bool PrefsStore::replaceAll(const std::vector<Entry>& all, std::string* error) {
    const auto failed = [&](const char* step) {
        report(error, std::string("cannot replace the store's keys (") + step + "): " + sqlite3_errmsg(db_));
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        report(error, std::string("cannot replace the store's keys (begin): ") + sqlite3_errmsg(db_));
        return false;
    }
    if (sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK) return failed("clear");
    for (const Entry& entry : all)
        if (!bindAndStep(entry.key, entry.value)) return failed("write");
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return failed("commit");
    cache_.clear();
    unsaved_.clear();
    for (const Entry& entry : all) cache_.insert_or_assign(entry.key, entry.value);
    return true;
}

std::vector<PrefsStore::Entry> PrefsStore::entries() const {
    std::vector<Entry> all;
    all.reserve(cache_.size());
    for (const auto& [key, value] : cache_) all.push_back({key, value});
    return all;
}

} // namespace dh
