/*
 * Checks a typed key-value store kept in an SQLite file. Tests write through the store, then
 * reopen it or look at the file through a raw connection, so that values held in memory cannot
 * hide what was not saved. Others prepare damaged, foreign or locked files and check whether the
 * store moves them aside, refuses them or reports an error. Each test has a folder of its own, but
 * the log and the environment belong to the whole process, so the fixtures reset or restore them.
 */
#include "platform/Log.h"
#include "platform/PrefsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawn so that the writer process inherits the test's environment.
extern char** environ;

namespace dh {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as no bytes, so comparing with known content also proves that
// the file is there.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// caller goes on.
void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A raw connection, as the sqlite3 tool or another process would have.
class RawDb {
public:
    // sqlite3_open also accepts a path with no file and creates the database when it is first
    // written, which sqlScript relies on.
    explicit RawDb(const fs::path& path) { sqlite3_open(path.c_str(), &db_); }
    // Closing rolls back an open transaction and releases its locks, so a test may end while still
    // holding the file.
    ~RawDb() { sqlite3_close(db_); }
    // Returns SQLite's result code. No busy timeout is set on this connection, so a lock held
    // elsewhere fails at once.
    int exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }
    // Rows of a query, each column as text.
    std::vector<std::vector<std::string>> rows(const std::string& sql) {
        std::vector<std::vector<std::string>> result;
        sqlite3_stmt* stmt = nullptr;
        // A query that does not compile gives no rows, just like an empty result, so callers
        // compare with rows they expect to exist.
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return result;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            auto& row = result.emplace_back();
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                // SQL NULL comes back as a null pointer, from which a string must not be built.
                row.emplace_back(text ? text : "NULL");
            }
        }
        // Needed before the destructor: sqlite3_close refuses to close a connection that still has
        // statements.
        sqlite3_finalize(stmt);
        return result;
    }

private:
    sqlite3* db_ = nullptr;
};

// Counts lines, not occurrences, and sees only what the log still keeps since it was last cleared.
std::size_t countLinesWith(std::string_view needle) {
    std::size_t n = 0;
    for (const auto& line : Log::recent()) n += line.find(needle) != std::string::npos;
    return n;
}

class PrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "dh-prefs-XXXXXX").string();
        // mkdtemp writes the real folder name over the X's in place.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        Log::setEcho(false);
        Log::clear();
    }
    void TearDown() override {
        fs::remove_all(dir_);
        Log::setEcho(true);
    }

    fs::path file() const { return dir_ / "prefs.db"; }

    // A failure to open is recorded with its reason but does not stop the test, and the result is
    // then null; callers that go on to use the store assert it first.
    std::unique_ptr<PrefsStore> openFile() {
        std::string error;
        auto store = PrefsStore::open(file(), &error);
        EXPECT_TRUE(store) << error;
        return store;
    }

    fs::path dir_;
};

TEST_F(PrefsStoreTest, ValuesSurviveReopeningExactly) {
    // The length is given because the literal alone would end at its first NUL, leaving just "a".
    const std::string withNul("a\0b", 3);
    {
        auto store = openFile();
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->setInt("Min", std::numeric_limits<std::int32_t>::min()));
        EXPECT_TRUE(store->setInt("Max", std::numeric_limits<std::int32_t>::max()));
        EXPECT_TRUE(store->setFloat("G4", 0.2f));
        // The smallest positive float becomes zero under any rounding on the way, so it shows that
        // floats are kept bit for bit.
        EXPECT_TRUE(store->setFloat("Tiny", std::numeric_limits<float>::denorm_min()));
        EXPECT_TRUE(store->setString("Name", "Tyrannosaure \xE2\x9C\x93"));
        EXPECT_TRUE(store->setString("Nul", withNul));
        EXPECT_TRUE(store->setString("Empty", ""));
        EXPECT_TRUE(store->setInt("Max", 41));
    }
    // The first store closed with its block, so what is read from here on went through the file.
    auto store = openFile();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("Min"), std::numeric_limits<std::int32_t>::min());
    // The later write of 41 replaced the maximum stored first.
    EXPECT_EQ(store->getInt("Max"), 41);
    EXPECT_EQ(store->getFloat("G4"), 0.2f);
    EXPECT_EQ(store->getFloat("Tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store->getString("Name"), "Tyrannosaure \xE2\x9C\x93");
    EXPECT_EQ(store->getString("Nul"), withNul);
    EXPECT_TRUE(store->hasKey("Empty"));
    EXPECT_EQ(store->getString("Empty", "fallback"), "");

    std::vector<std::pair<std::string, std::string_view>> listed;
    for (const auto& entry : store->entries()) listed.emplace_back(entry.key, entry.type());
    // Entries come sorted by key, not in the order they were written.
    const std::vector<std::pair<std::string, std::string_view>> expected = {
        {"Empty", "string"}, {"G4", "float"},  {"Max", "int"},  {"Min", "int"},
        {"Name", "string"},  {"Nul", "string"}, {"Tiny", "float"}};
    EXPECT_EQ(listed, expected);
}

TEST_F(PrefsStoreTest, MissingKeysReadTheReadersDefault) {
    std::string error;
    // SQLite's name for a database in memory; no file is involved.
    auto store = PrefsStore::open(":memory:", &error);
    ASSERT_TRUE(store) << error;
    EXPECT_FALSE(store->hasKey("Lev"));
    EXPECT_EQ(store->getInt("Lev"), 0);
    EXPECT_EQ(store->getInt("Lev", 7), 7);
    EXPECT_EQ(store->getFloat("G4"), 0.0f);
    EXPECT_EQ(store->getFloat("G4", 1.5f), 1.5f);
    EXPECT_EQ(store->getString("Url"), "");
    EXPECT_EQ(store->getString("Url", "https://example.org"), "https://example.org");
    EXPECT_TRUE(store->entries().empty());
    EXPECT_FALSE(store->hasKey("lev")) << "keys are case-sensitive";
}

// The store is typed: a key read through another type's getter reads as that getter's default.
TEST_F(PrefsStoreTest, ReadingAnotherTypeGivesTheDefault) {
    auto store = PrefsStore::open(":memory:", nullptr);
    ASSERT_TRUE(store);
    store->setInt("I", 7);
    store->setFloat("F", 2.5f);
    store->setString("S", "3");
    // What each getter must return for a key: the value for its own type, otherwise the default
    // passed below.
    struct Case {
        const char* key;
        std::int32_t asInt;
        float asFloat;
        std::string asString;
    };
    // The text "3" looks like a number, yet getInt must give -1: nothing is parsed or converted
    // between types.
    for (const Case& c : {Case{"I", 7, -1.0f, "def"}, Case{"F", -1, 2.5f, "def"}, Case{"S", -1, -1.0f, "3"}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store->getInt(c.key, -1), c.asInt);
        EXPECT_EQ(store->getFloat(c.key, -1.0f), c.asFloat);
        EXPECT_EQ(store->getString(c.key, "def"), c.asString);
    }
    // With no default passed the answer is 0, not 2.5 cut down to 2.
    EXPECT_EQ(store->getInt("F"), 0);
}

TEST_F(PrefsStoreTest, WritingAnotherTypeReplacesTheKey) {
    {
        auto store = openFile();
        ASSERT_TRUE(store);
        store->setInt("K", 3);
        store->setString("K", "three");
        store->setFloat("K", 0.75f);
        // A key has one entry whatever its type: three writes leave just the last, the float.
        ASSERT_EQ(store->entries().size(), 1u);
        EXPECT_EQ(store->entries()[0].type(), "float");
    }
    // Repeats the check on the file, where a row left over from an earlier type would show up.
    auto store = openFile();
    ASSERT_TRUE(store);
    ASSERT_EQ(store->entries().size(), 1u);
    EXPECT_EQ(store->getFloat("K"), 0.75f);
    EXPECT_EQ(store->getInt("K"), 0);
    EXPECT_EQ(store->getString("K"), "");
}

// The file is an interface of its own: people inspect and edit it with the sqlite3 tool.
TEST_F(PrefsStoreTest, AddingSaturatesAtTheInt32LimitsAndIsStored) {
    constexpr std::int32_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t hi = std::numeric_limits<std::int32_t>::max();
    struct Case {
        std::optional<std::int32_t> start;
        std::int32_t delta, expect;
    };
    // A missing key counts as 0, so adding 1000 gives 1000. hi - 500 plus 1000 would pass the
    // limit by 500 and stays at hi. hi plus lo is -1, which fits and must not be clamped. Several
    // of these sums would overflow if taken in 32 bits.
    const Case cases[] = {{std::nullopt, 1000, 1000}, {-5, 3, -2},     {hi - 500, 1000, hi}, {hi, 1, hi},
                          {hi, hi, hi},              {lo, -1, lo},    {lo + 2, lo, lo},     {hi, lo, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start.value_or(0)) + " + " + std::to_string(c.delta));
        // Each case starts without a file, so a case with no start value really finds no key.
        fs::remove(file());
        {
            auto store = openFile();
            if (c.start) store->setInt("TCoins", *c.start);
            EXPECT_TRUE(store->addInt("TCoins", c.delta));
            EXPECT_EQ(store->getInt("TCoins"), c.expect);
        }
        // A new store shows that the clamped result was saved, not just kept in memory.
        EXPECT_EQ(openFile()->getInt("TCoins"), c.expect);
    }
}

TEST_F(PrefsStoreTest, FileHoldsOneTypedTableThatOtherToolsRead) {
    auto store = openFile();
    ASSERT_TRUE(store);
    store->setInt("Lev", 3);
    store->setFloat("G4", 0.5f);
    store->setString("Name", "Rex");

    RawDb raw(file());
    EXPECT_EQ(raw.rows("SELECT name FROM sqlite_master WHERE type = 'table'"),
              (std::vector<std::vector<std::string>>{{"prefs"}}));
    // The type column holds the store's own word, while typeof reports how SQLite really keeps the
    // value; the two must agree for each type.
    EXPECT_EQ(raw.rows("SELECT key, type, typeof(value), value FROM prefs ORDER BY key"),
              (std::vector<std::vector<std::string>>{{"G4", "float", "real", "0.5"},
                                                     {"Lev", "int", "integer", "3"},
                                                     {"Name", "string", "text", "Rex"}}));
    // Write-ahead logging is recorded in the database file, so a connection that never asked for
    // it reports it as well.
    EXPECT_EQ(raw.rows("PRAGMA journal_mode"), (std::vector<std::vector<std::string>>{{"wal"}}));
    // This edit does not pass through PrefsStore, so the refusal has to come from the database
    // itself.
    EXPECT_NE(raw.exec("UPDATE prefs SET value = 'three' WHERE key = 'Lev'"), SQLITE_OK)
        << "an ill-typed edit must be refused";
}

// A separate writer process prints each number once it is stored, and is killed in the middle of
// its work. Each number that reached this end of the pipe must then be found in the file.
TEST_F(PrefsStoreTest, KeepsEveryAcknowledgedWriteWhenTheWriterIsKilled) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child the pipe's write end becomes standard output first; only then can both original
    // descriptors be closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    // Far more writes than the 3000 waited for, so the writer should still be busy when the signal
    // comes.
    std::string program = PREFS_WRITER, path = file().string(), count = "1000000";
    char* argv[] = {program.data(), path.data(), count.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its own write end, or the reading loop would never see end of file
    // once the writer is dead.
    close(out[1]);
    ASSERT_EQ(spawned, 0) << std::strerror(spawned);

    constexpr std::size_t killAfter = 3000;
    std::vector<int> acknowledged;
    FILE* in = fdopen(out[0], "r");
    char line[32];
    while (std::fgets(line, sizeof line, in)) {
        if (std::strchr(line, '\n') == nullptr) break; // cut off mid-line: not acknowledged
        acknowledged.push_back(std::atoi(line));
        // Reading goes on after the kill, because lines already in the pipe were acknowledged too.
        // Testing for equality sends the signal just once.
        if (acknowledged.size() == killAfter) kill(pid, SIGKILL);
    }
    std::fclose(in);
    int status = 0;
    waitpid(pid, &status, 0);
    // Had the writer finished or failed by itself, the rest would prove nothing about a kill.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended by itself";
    ASSERT_GE(acknowledged.size(), killAfter);

    {
        // The raw connection closes with this block, before the store opens the file.
        RawDb raw(file());
        EXPECT_EQ(raw.rows("PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));
    }
    auto store = openFile();
    ASSERT_TRUE(store);
    // May be greater: the writer can have stored a number and died before printing it.
    EXPECT_GE(store->getInt("Last", -1), acknowledged.back());
    int missing = 0;
    for (std::size_t n = 0; n < acknowledged.size(); ++n) {
        const int i = acknowledged[n];
        // The numbers must run from 0 without gaps, so no acknowledgement was lost or garbled on
        // the way.
        ASSERT_EQ(i, static_cast<int>(n));
        const std::string key = std::string("k").append(std::to_string(i));
        // Repeats the writer's pattern, which goes through the three types in turn: k6 holds the
        // int 6, k7 the float 7.5 and k8 the text "v8".
        const bool kept = i % 3 == 0   ? store->getInt(key, -1) == i
                          : i % 3 == 1 ? store->getFloat(key, -1) == static_cast<float>(i) + 0.5f
                                       : store->getString(key) == std::string("v").append(std::to_string(i));
        missing += !kept;
    }
    EXPECT_EQ(missing, 0) << "of " << acknowledged.size() << " acknowledged writes";
    // A log left over from a killed writer is a normal state, not damage, so the file must not
    // have been moved aside.
    EXPECT_EQ(countLinesWith("moved"), 0u);
}

// Builders of files that are not valid stores, each from a real store or a real database.
struct BrokenCase {
    const char* name;
    // A plain function pointer is enough, as the lambdas in the table capture nothing.
    void (*make)(const fs::path& path);
};

// The values alone take 300 * 40 = 12000 bytes, so the file is long enough for the cuts and the
// overwriting below. The store closes on return, before a case changes the file.
void makeStoreWithKeys(const fs::path& path) {
    auto store = PrefsStore::open(path, nullptr);
    for (int i = 0; i < 300; ++i) store->setString("key" + std::to_string(i), std::string(40, 'x'));
}

void sqlScript(const fs::path& path, const char* sql) {
    RawDb raw(path);
    raw.exec(sql);
}

const BrokenCase kBrokenCases[] = {
    {"truncated to half",
     [](const fs::path& p) {
         makeStoreWithKeys(p);
         fs::resize_file(p, fs::file_size(p) / 2);
     }},
    {"cut inside the header",
     [](const fs::path& p) {
         makeStoreWithKeys(p);
         // An SQLite header takes 100 bytes, so half of it is lost.
         fs::resize_file(p, 50);
     }},
    {"zeroed, its journal beside it",
     [](const fs::path& p) {
         makeStoreWithKeys(p);
         // The size is read before writeBytes truncates the file, so the zeros cover its full
         // length.
         writeBytes(p, std::string(fs::file_size(p), '\0'));
         // The journal beside it is the sign that this was once a database; a zeroed file without
         // one is refused in ForeignFileIsRefusedAndLeftAsItIs.
         writeBytes(p.string() + "-journal", "journal");
     }},
    {"page damaged",
     [](const fs::path& p) {
         makeStoreWithKeys(p);
         std::string bytes = readBytes(p);
         // Overwrites bytes 4104 to 4295 and leaves the start of the file alone, so the header
         // still looks right and the damage lies deeper.
         for (std::size_t i = 4096 + 8; i < 4096 + 200; ++i) bytes[i] = '\x5a';
         writeBytes(p, bytes);
     }},
    {"another program's database",
     [](const fs::path& p) { sqlScript(p, "CREATE TABLE scores (who TEXT, points INTEGER)"); }},
    {"prefs table of other columns",
     [](const fs::path& p) { sqlScript(p, "CREATE TABLE prefs (name TEXT PRIMARY KEY, data)"); }},
    {"ill-typed row",
     [](const fs::path& p) {
         // This table has the expected columns but no constraint, so it accepts text under the
         // type 'int'; the store has to notice that when it loads the rows.
         sqlScript(p, "CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT, value);"
                      "INSERT INTO prefs VALUES ('Lev', 'int', 'three')");
     }},
    {"int out of range",
     [](const fs::path& p) {
         // 4294967296 is 2 to the 32nd; cut to 32 bits it would quietly become 0.
         sqlScript(p, "CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT, value);"
                      "INSERT INTO prefs VALUES ('TCoins', 'int', 4294967296)");
     }},
};

TEST_F(PrefsStoreTest, BrokenFileIsMovedAsideWithItsBytesAndAFreshStoreIsUsed) {
    for (const BrokenCase& c : kBrokenCases) {
        SCOPED_TRACE(c.name);
        // With a new folder for each case, the copy moved aside is broken-1 every time.
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        Log::clear();
        c.make(file());
        // Read before the store sees the file, to compare with the copy moved aside.
        const std::string original = readBytes(file());
        {
            auto store = openFile();
            ASSERT_TRUE(store);
            EXPECT_TRUE(store->entries().empty());
            EXPECT_TRUE(store->setInt("Lev", 4));
        }
        // The one line is the notice about the move, and it names the copy.
        EXPECT_EQ(Log::recent().size(), 1u);
        EXPECT_EQ(countLinesWith("prefs.db.broken-1"), 1u);
        const std::string moved = readBytes(dir_ / "prefs.db.broken-1");
        // Compared inside EXPECT_TRUE so that a failure prints two sizes instead of thousands of
        // binary bytes.
        EXPECT_TRUE(moved == original) << "moved " << moved.size() << " bytes of " << original.size();

        auto reopened = openFile();
        ASSERT_TRUE(reopened);
        EXPECT_EQ(reopened->getInt("Lev"), 4);
        EXPECT_EQ(Log::recent().size(), 1u) << "the fresh store is valid";
    }
}

// Files that are not stores and show no sign of ever having been one are someone else's.
TEST_F(PrefsStoreTest, ForeignFileIsRefusedAndLeftAsItIs) {
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string noise(8192, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    const std::pair<const char*, std::string> cases[] = {
        {"notes", "shopping: eggs, milk\n"}, {"zeroed", std::string(8192, '\0')}, {"random bytes", noise}};
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        writeBytes(file(), bytes);
        std::string error;
        EXPECT_FALSE(PrefsStore::open(file(), &error));
        EXPECT_NE(error.find(file().string()), std::string::npos) << error;
        // The caller must learn which file it was and that it was not touched; the checks below
        // confirm the second part.
        EXPECT_NE(error.find("left as it is"), std::string::npos) << error;
        EXPECT_EQ(readBytes(file()), bytes);
        EXPECT_FALSE(fs::exists(dir_ / "prefs.db.broken-1"));
    }
}

// SQLite would delete a log beside an empty database, and the log may hold every write.
TEST_F(PrefsStoreTest, EmptyFileWithAWriteAheadLogIsMovedAsideWithIt) {
    writeBytes(file(), "");
    writeBytes(dir_ / "prefs.db-wal", "acknowledged writes");
    ASSERT_TRUE(openFile());
    // The log takes the name that SQLite expects beside prefs.db.broken-1, so the two still belong
    // together.
    EXPECT_EQ(readBytes(dir_ / "prefs.db.broken-1-wal"), "acknowledged writes");
    EXPECT_EQ(countLinesWith("prefs.db.broken-1"), 1u);
}

TEST_F(PrefsStoreTest, TextThatIsNotUtf8IsRefusedAndAStoredOneStillLoads) {
    {
        auto store = openFile();
        // The bytes ff and fe never occur in UTF-8, and c0 af is an overlong form that it forbids.
        // Values and keys are both checked, which makes the two log lines counted below.
        EXPECT_FALSE(store->setString("Name", "\xff\xfe"));
        EXPECT_FALSE(store->setInt("\xc0\xaf", 1));
        EXPECT_FALSE(store->hasKey("Name"));
        EXPECT_TRUE(store->setString("Name", "Jos\xc3\xa9 \xe2\x9c\x93"));
        EXPECT_EQ(countLinesWith("not UTF-8 text"), 2u);
    }
    // Goes around the store's own check with a raw connection, which closes at the end of the
    // statement.
    RawDb(file()).exec("INSERT OR REPLACE INTO prefs VALUES ('Name', 'string', CAST(X'fffe' AS TEXT))");
    auto store = openFile();
    ASSERT_TRUE(store);
    // Bad text already in the file is handed back unchanged; only new writes are refused.
    EXPECT_EQ(store->getString("Name"), "\xff\xfe");
}

TEST_F(PrefsStoreTest, EarlierBrokenCopiesAreKept) {
    writeBytes(dir_ / "prefs.db.broken-1", "first");
    writeBytes(file(), "second");
    // Plain text alone would be refused as a foreign file; the log beside it marks it as a former
    // store, so it is moved.
    writeBytes(dir_ / "prefs.db-wal", "its journal");
    ASSERT_TRUE(openFile());
    EXPECT_EQ(readBytes(dir_ / "prefs.db.broken-1"), "first");
    // Number 1 is taken, so the next one is used, and the log gets the same number as its file.
    EXPECT_EQ(readBytes(dir_ / "prefs.db.broken-2"), "second");
    EXPECT_EQ(readBytes(dir_ / "prefs.db.broken-2-wal"), "its journal");
}

TEST_F(PrefsStoreTest, EmptyFileBecomesTheStore) {
    writeBytes(file(), "");
    auto store = openFile();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->setInt("Lev", 1));
    EXPECT_FALSE(fs::exists(dir_ / "prefs.db.broken-1"));
    EXPECT_TRUE(Log::recent().empty());
}

TEST_F(PrefsStoreTest, UnopenablePathIsAnErrorAndTouchesNothing) {
    // A folder takes the store's place, so the first path exists but cannot be opened as a file;
    // the second lacks its parent.
    fs::create_directory(file());
    for (const fs::path& path : {file(), dir_ / "no-such-folder" / "prefs.db"}) {
        SCOPED_TRACE(path.string());
        std::string error;
        EXPECT_FALSE(PrefsStore::open(path, &error));
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    }
    EXPECT_TRUE(fs::is_directory(file()));
    EXPECT_FALSE(fs::exists(dir_ / "prefs.db.broken-1"));
}

// A store in use by another process is not damaged: it must never be moved aside.
TEST_F(PrefsStoreTest, LockedStoreIsAnErrorNotDamage) {
    // The temporary store closes at once, so nothing stands in the way of the exclusive lock.
    openFile()->setInt("Lev", 5);
    RawDb other(file());
    // With write-ahead logging, BEGIN EXCLUSIVE alone still lets others read; the exclusive
    // locking mode keeps them out too, so the open below cannot even load the rows.
    ASSERT_EQ(other.exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = 6"), SQLITE_OK);
    std::string error;
    EXPECT_FALSE(PrefsStore::open(file(), &error));
    EXPECT_NE(error.find("locked"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir_ / "prefs.db.broken-1"));
}

TEST_F(PrefsStoreTest, FailedWriteIsReportedAndStillReadsBack) {
    auto store = openFile();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->setInt("TCoins", 100));
    RawDb other(file());
    // Blocks other writers only, and the store is already open, so just its next commit fails.
    ASSERT_EQ(other.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    EXPECT_FALSE(store->setInt("TCoins", 900));
    // The running program goes on with the new value, although the file still holds 100.
    EXPECT_EQ(store->getInt("TCoins"), 900);
    EXPECT_EQ(countLinesWith("could not store 'TCoins'"), 1u);
    other.exec("ROLLBACK");
    // The same value again is not taken for one the file already holds.
    EXPECT_TRUE(store->setInt("TCoins", 900));
    // Read through the other connection, which sees only what was committed.
    EXPECT_EQ(other.rows("SELECT value FROM prefs WHERE key = 'TCoins'"),
              (std::vector<std::vector<std::string>>{{"900"}}));
}

// A write that would leave the file as it is returns at once, without a commit: it succeeds even
// while another connection holds the file, and anything new still waits for the file.
TEST_F(PrefsStoreTest, AWriteThatChangesNothingSkipsTheCommit) {
    auto store = openFile();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->setInt("Lev", 3));
    ASSERT_TRUE(store->setFloat("G4", 0.5f));
    ASSERT_TRUE(store->setString("Name", "rex"));
    RawDb other(file());
    ASSERT_EQ(other.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    struct Case {
        const char* what;
        std::function<bool()> write;
        // True when the write changes the file and so must fail while the other connection holds
        // it.
        bool needsTheFile;
    };
    const Case cases[] = {
        {"the same int", [&] { return store->setInt("Lev", 3); }, false},
        {"the same float", [&] { return store->setFloat("G4", 0.5f); }, false},
        {"the same text", [&] { return store->setString("Name", "rex"); }, false},
        {"adding nothing", [&] { return store->addInt("Lev", 0); }, false},
        {"the same number as another type", [&] { return store->setFloat("Lev", 3.0f); }, true},
        {"a missing key at its default", [&] { return store->setInt("Fresh", 0); }, true},
    };
    // The order of the rows matters: a failed write still reads back, so storing Lev as a float
    // has to come after the cases that use it as an int. A new type, or a missing key written at
    // its default, counts as a change.
    for (const Case& c : cases) EXPECT_EQ(c.write(), !c.needsTheFile) << c.what;
    other.exec("ROLLBACK");
    // What failed above still reaches the file when it is written again, though it reads back already.
    EXPECT_TRUE(store->setInt("Fresh", 0));
    EXPECT_TRUE(store->setFloat("Lev", 3.0f));
    // Sorted by key, Fresh comes before Lev; the second row shows that the float replaced the int
    // 3.
    EXPECT_EQ(other.rows("SELECT type, value FROM prefs WHERE key IN ('Fresh', 'Lev') ORDER BY key"),
              (std::vector<std::vector<std::string>>{{"int", "0"}, {"float", "3.0"}}));
}

// Adds saving and restoring of the two environment variables, which belong to the whole process
// and would otherwise leak into later tests.
class PrefsDefaultPathTest : public PrefsStoreTest {
protected:
    void SetUp() override {
        PrefsStoreTest::SetUp();
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            // Copied at once, since the pointer from getenv may not outlive a later setenv. An
            // unset variable is kept apart from an empty one, so it can be unset again.
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) setVar(name, value);
        PrefsStoreTest::TearDown();
    }
    static void setVar(const char* name, const std::optional<std::string>& value) {
        if (value) {
            // The 1 makes setenv replace a value that is already there.
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(PrefsDefaultPathTest, FollowsTheDataFolderConvention) {
    // A regular file where a folder is needed: nothing can be created beneath it, whatever rights
    // the test runs with.
    writeBytes(dir_ / "plainfile", "");
    const std::string d = dir_.string();
    struct Case {
        const char* name;
        std::optional<std::string> xdg, home;
        std::optional<std::string> expected; // or nothing, with both variables named in the reason
    };
    // XDG_DATA_HOME counts only when it is an absolute path under which the folder can be made;
    // otherwise HOME with .local/share is tried, and with neither usable there is no path.
    const Case cases[] = {
        {"XDG_DATA_HOME wins", d + "/data", d + "/home", d + "/data/dinohunt/prefs.db"},
        {"empty XDG_DATA_HOME", "", d + "/home", d + "/home/.local/share/dinohunt/prefs.db"},
        {"no XDG_DATA_HOME", std::nullopt, d + "/home", d + "/home/.local/share/dinohunt/prefs.db"},
        {"relative XDG_DATA_HOME", "data", d + "/home", d + "/home/.local/share/dinohunt/prefs.db"},
        {"XDG_DATA_HOME under a file", d + "/plainfile", d + "/home", d + "/home/.local/share/dinohunt/prefs.db"},
        {"neither set", std::nullopt, std::nullopt, std::nullopt},
        {"neither creatable", d + "/plainfile", d + "/plainfile", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setVar("XDG_DATA_HOME", c.xdg);
        setVar("HOME", c.home);
        std::string why;
        const auto path = PrefsStore::defaultPath(&why);
        if (c.expected) {
            ASSERT_TRUE(path) << why;
            EXPECT_EQ(*path, fs::path(*c.expected));
            // Finding the path also creates the folders leading to it, so the store can be opened
            // there straight away.
            EXPECT_TRUE(fs::is_directory(path->parent_path()));
        } else {
            EXPECT_FALSE(path);
            EXPECT_NE(why.find("XDG_DATA_HOME"), std::string::npos) << why;
            // "XDG_DATA_HOME" itself ends in "HOME", so the search for the second name starts 13
            // characters on, just past the first.
            EXPECT_NE(why.find("HOME", why.find("XDG_DATA_HOME") + 13), std::string::npos) << why;
        }
    }
}

} // namespace
} // namespace dh
