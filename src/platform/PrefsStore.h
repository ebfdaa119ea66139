#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace dh {

// The game's persistent key-value store: typed ints, floats and strings in one SQLite table
// `prefs(key, type, value)`. Every write is committed before the setter returns (one that would
// leave the file as it is skips the commit); reads come from a cache loaded at open. Keys are
// never deleted.
class PrefsStore {
public:
    using Value = std::variant<std::int32_t, float, std::string>;

    struct Entry {
        std::string key;
        Value value;
        // "int", "float" or "string": the name stored in the type column.
        std::string_view type() const;
    };

    // Opens or creates the store at `path` (":memory:" for a store that lives only as long as the
    // object). Only a regular file (or a symlink to one) or nothing is taken: a folder, device,
    // FIFO or socket is refused before anything is touched, and so is a read-only file. A damaged
    // store (a database header, or a journal beside the file) is renamed to `<path>.broken-<n>`
    // with its journals and a fresh store takes its place; any other file is refused and left as
    // it is. Returns nullptr with `*error` set when the file cannot be used.
    static std::unique_ptr<PrefsStore> open(const std::filesystem::path& path, std::string* error);

    // `$XDG_DATA_HOME/dinohunt/prefs.db`, else `$HOME/.local/share/dinohunt/prefs.db`; the folder
    // is created. Returns nothing with `*why` set when neither is usable.
    static std::optional<std::filesystem::path> defaultPath(std::string* why);

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // A missing key, or one that holds another type, reads as `def`.
    std::int32_t getInt(std::string_view key, std::int32_t def = 0) const;
    float getFloat(std::string_view key, float def = 0) const;
    std::string getString(std::string_view key, std::string_view def = "") const;
    bool hasKey(std::string_view key) const;

    // Replaces whatever the key held, of any type. Returns false (and logs) when the write did not
    // reach the file; the value still reads back for the rest of the run. A key or text that is
    // not UTF-8 is refused (false, logged) and not kept.
    bool setInt(std::string_view key, std::int32_t value);
    bool setFloat(std::string_view key, float value);
    bool setString(std::string_view key, std::string_view value);
    // Adds to an int key (a missing one reads 0), saturating at the int32 limits: coins and
    // counters that grow must never wrap into negative values.
    bool addInt(std::string_view key, std::int32_t delta);

    // Every key with its value, sorted by key.
    std::vector<Entry> entries() const;
    // The file the store lives in; ":memory:" for a store in memory.
    const std::filesystem::path& path() const { return path_; }

    // Replaces every key of the store with `all` in one transaction: afterwards the file holds
    // exactly these keys, or, when anything fails (false, `*error` set), exactly what it held.
    bool replaceAll(const std::vector<Entry>& all, std::string* error);

private:
    PrefsStore(sqlite3* db, sqlite3_stmt* upsert, std::map<std::string, Value, std::less<>> cache);
    bool write(std::string_view key, Value value);
    bool bindAndStep(std::string_view key, const Value& value);

    sqlite3* db_;
    sqlite3_stmt* upsert_;
    std::map<std::string, Value, std::less<>> cache_;
    std::set<std::string, std::less<>> unsaved_; // keys whose last write did not reach the file
    std::filesystem::path path_;
};

} // namespace dh
