/*
 * Moves a store through "save export" and "save import" and reads the SQLite rows directly to
 * compare both ends. The fixture first fills a store with known keys through PrefsStore, and the
 * game then works on that file. Refused imports are checked against the bytes of the database and
 * its write-ahead log. Failed exports must leave no file or folder behind.
 */
#include <gtest/gtest.h>

#include "GameProcess.h"
#include "TestFolder.h"

#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include <string>
#include <vector>

#include "platform/PrefsStore.h"

namespace {

namespace fs = std::filesystem;
using dh::test::runGame;

// The rows as the sqlite3 tool shows them, with each value's storage class.
std::vector<std::string> rows(const fs::path& db) {
    // Opened read-only so that looking cannot create or change the file. A failed open gives no
    // rows, the same as an empty store.
    sqlite3* raw = nullptr;
    std::vector<std::string> out;
    if (sqlite3_open_v2(db.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return out;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(raw, "SELECT key, type, typeof(value), value FROM prefs ORDER BY key", -1, &stmt,
                       nullptr);
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        std::string row;
        for (int c = 0; c < 4; ++c)
            row += std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c))) + "|";
        out.push_back(row);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
    return out;
}

class SaveTransferTest : public dh::test::TestFolder {
protected:

    // A store with progress in every kind of key.
    fs::path playedStore(const std::string& name) {
        // Writes six keys, five ints and a float; the row count in the export test depends on
        // this.
        const fs::path path = dir / name;
        std::string error;
        auto store = dh::PrefsStore::open(path, &error);
        EXPECT_TRUE(store) << error;
        store->setInt("Lev", 7);
        store->setInt("MaxLev", 9);
        store->setInt("TCoins", 123456);
        store->setInt("Sniper", 1);
        store->setInt("Watchavideo13", 4);
        store->setFloat("G5", 0.4f);
        return path;
    }

};

TEST_F(SaveTransferTest, ExportThenImportOnAFreshStoreGivesTheSameRows) {
    const fs::path played = playedStore("played.db");
    const fs::path save = dir / "save.json";
    ASSERT_EQ(runGame({"save", "export", save.string(), "--prefs", played.string()}).status, 0);

    const fs::path fresh = dir / "fresh.db";
    {
        // The inner scope ends the store object before the game opens the same file.
        std::string error;
        auto store = dh::PrefsStore::open(fresh, &error);
        store->setInt("TCoins", 5); // replaced, not merged
        store->setInt("Bonus", 1);  // a key the save does not have is gone afterwards
    }
    ASSERT_EQ(runGame({"save", "import", save.string(), "--prefs", fresh.string()}).status, 0);
    EXPECT_EQ(rows(fresh), rows(played));
    // rows() is empty on failure, and two empty lists would be equal, so the count is checked as
    // well.
    EXPECT_EQ(rows(fresh).size(), 6u);
}

TEST_F(SaveTransferTest, ABadSaveIsRefusedAndTheStoreStaysByteForByte) {
    const fs::path store = playedStore("store.db");
    // SQLite can keep committed changes in the -wal file while the main file stays the same, so
    // both are compared.
    const std::string before = readFile(store) + "|" + readFile(fs::path(store.string() + "-wal"));
    const std::string head = R"({"format": "dinohunt-save", "version": 1, "keys": )";
    // head leaves the outer object open, and the cases that use it close it, except where the text
    // is cut. 4294967296 is 2^32, one past the largest unsigned 32-bit value, and 1e300 is far
    // above the float maximum of about 3.4e38. In the last case but one a valid Lev of 1 precedes
    // a bad key, so an import that wrote keys as it read them would change the stored 7.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"not JSON", "hello"},
        {"cut short", head + R"({"Lev": {"type": "int", "val)"},
        {"another format", R"({"format": "other", "version": 1, "keys": {}})"},
        {"a later version", R"({"format": "dinohunt-save", "version": 2, "keys": {}})"},
        {"keys not an object", head + "[]}"},
        {"an unknown key", head + R"({"Name": {"type": "string", "value": "x"}}})"},
        {"a type that is not the key's", head + R"({"Lev": {"type": "float", "value": 1.5}}})"},
        {"a value of the wrong kind", head + R"({"Lev": {"type": "int", "value": "3"}}})"},
        {"an int out of range", head + R"({"TCoins": {"type": "int", "value": 4294967296}}})"},
        {"a fraction for an int", head + R"({"TCoins": {"type": "int", "value": 1.5}}})"},
        {"a float out of range", head + R"({"G4": {"type": "float", "value": 1e300}}})"},
        {"no value", head + R"({"Lev": {"type": "int"}}})"},
        {"a good key then a bad one", head + R"({"Lev": {"type": "int", "value": 1}, "Nope": 1}})"},
        {"invalid UTF-8", head + "{\"Lev\xff\": {\"type\": \"int\", \"value\": 1}}}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(dir / "bad.json", std::ios::binary) << c.text;
        const auto run = runGame({"save", "import", (dir / "bad.json").string(), "--prefs", store.string()});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(readFile(store) + "|" + readFile(fs::path(store.string() + "-wal")), before);
    }
    // Not a file at all, and a file too large to be a save.
    fs::create_directories(dir / "folder.json");
    EXPECT_EQ(runGame({"save", "import", (dir / "folder.json").string(), "--prefs", store.string()}).status,
              2);
    // 2 << 20 is 2097152, so the file is 2 MiB of spaces.
    std::ofstream(dir / "huge.json") << std::string(2 << 20, ' ');
    EXPECT_EQ(runGame({"save", "import", (dir / "huge.json").string(), "--prefs", store.string()}).status, 2);
    EXPECT_EQ(readFile(store) + "|" + readFile(fs::path(store.string() + "-wal")), before);
}

TEST_F(SaveTransferTest, AnExportThatCannotBeWrittenFailsAndLeavesNoFile) {
    const fs::path store = playedStore("store.db");
    const fs::path target = dir / "missing-folder" / "save.json";
    // The parent folder does not exist, and the export must fail instead of creating it.
    EXPECT_EQ(runGame({"save", "export", target.string(), "--prefs", store.string()}).status, 2);
    EXPECT_FALSE(fs::exists(target.parent_path()));
    // A missing file name and an option without its value are usage errors with the same status 2;
    // asking for help is a success.
    EXPECT_EQ(runGame({"save", "export"}).status, 2);
    EXPECT_EQ(runGame({"save", "import", "x.json", "--prefs"}).status, 2);
    EXPECT_EQ(runGame({"save", "--help"}).status, 0);
}

} // namespace
