// What the store does with each kind of thing a --prefs path can name, and with two processes
// opening one new store at once.
#include "platform/Log.h"
#include "platform/PrefsStore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/SmallDisk.h"

// POSIX leaves it to the program to declare this; it hands the test's environment on to the
// spawned writers.
extern char** environ;

namespace dh {
namespace {

namespace fs = std::filesystem;

// Gives each test a temporary folder and a silent, empty log. makeSocket is public because the
// makers below call it through a base-class reference, which protected access would not allow even
// from a derived test.
class PrefsPathTest : public ::testing::Test {
public:
    // A listening Unix socket at `path`, kept open for the test.
    bool makeSocket(const fs::path& path) {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        // Recorded before the bind, so TearDown closes the descriptor even when the bind fails.
        sockets_.push_back(fd);
        // It is bind that creates the socket's entry in the file system.
        return bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }

protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "dh-paths-XXXXXX").string();
        // mkdtemp replaces the X's in the string's own buffer, so pattern holds the real folder
        // name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        Log::setEcho(false);
        Log::clear();
    }
    void TearDown() override {
        // Closing a bound Unix socket does not remove its file; that goes with the folder.
        for (int fd : sockets_) close(fd);
        fs::remove_all(dir_);
        Log::setEcho(true);
    }

    // Lists the names carrying the mark the store gives to files it moves aside; an empty list
    // means that nothing was taken for damage.
    static std::vector<std::string> brokenCopies(const fs::path& in) {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(in))
            if (entry.path().filename().string().find(".broken-") != std::string::npos)
                found.push_back(entry.path().filename().string());
        return found;
    }

    fs::path dir_;
    std::vector<int> sockets_;
};

// One row of the table: what to put at the path and how opening it must end.
struct PathCase {
    const char* name;
    // Makes the thing at the path; false when this system does not allow it (the case is skipped).
    std::function<bool(PrefsPathTest&, const fs::path&)> make;
    // Otherwise a piece of text that the error must contain.
    const char* refusal; // nullptr: the store opens
};

TEST_F(PrefsPathTest, OnlyARegularFileOrNothingBecomesTheStore) {
    // The temporary store closes at the end of the expression, so the open under test finds no
    // other connection.
    const auto store = [](PrefsPathTest&, const fs::path& p) { return PrefsStore::open(p, nullptr)->setInt("Lev", 3); };
    const auto folder = [](PrefsPathTest&, const fs::path& p) { return fs::create_directory(p); };
    const auto fifo = [](PrefsPathTest&, const fs::path& p) { return mkfifo(p.c_str(), 0644) == 0; };
    const auto device = [](PrefsPathTest&, const fs::path& p) {
        return mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; // the null device's numbers
    };
    const auto sock = [](PrefsPathTest& t, const fs::path& p) { return t.makeSocket(p); };
    // Turns a maker into one that builds its thing at the path plus ".target" and puts a symlink
    // at the path itself, as prefs3.db to prefs3.db.target. The link holds only the file name,
    // which resolves in the link's own folder.
    const auto linkTo = [](std::function<bool(PrefsPathTest&, const fs::path&)> make) {
        // The maker is captured by copy, because the returned function outlives linkTo's
        // parameter.
        return [make](PrefsPathTest& t, const fs::path& p) {
            fs::path target = p;
            target += ".target";
            return make(t, target) && symlink(target.filename().c_str(), p.c_str()) == 0;
        };
    };
    const PathCase cases[] = {
        {"regular store", store, nullptr},
        {"nothing yet", [](PrefsPathTest&, const fs::path&) { return true; }, nullptr},
        {"symlink to a store", linkTo(store), nullptr},
        {"folder", folder, "a folder"},
        {"FIFO", fifo, "a FIFO"},
        {"character device", device, "a character device"},
        {"socket", sock, "a socket"},
        {"symlink to a folder", linkTo(folder), "a folder (through a symlink)"},
        {"symlink to a FIFO", linkTo(fifo), "a FIFO (through a symlink)"},
        {"symlink to a device", linkTo(device), "a character device (through a symlink)"},
        {"symlink to a socket", linkTo(sock), "a socket (through a symlink)"},
        {"symlink to nothing", [](PrefsPathTest&, const fs::path& p) { return symlink("gone", p.c_str()) == 0; },
         "symlink to a file that does not exist"},
    };
    int n = 0;
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one folder, so each gets a name of its own.
        const fs::path path = dir_ / ("prefs" + std::to_string(++n) + ".db");
        if (!c.make(*this, path)) {
            std::printf("skipped '%s': this system does not allow making one\n", c.name);
            continue;
        }
        struct stat before {};
        // lstat looks at a symlink itself, not its target, so the comparison below notices a
        // replaced link. With nothing at the path it fails, but that case does not use the result.
        lstat(path.c_str(), &before);
        std::string error;
        auto opened = PrefsStore::open(path, &error);
        if (!c.refusal) {
            ASSERT_TRUE(opened) << error;
            // Opening is not enough: the store must also take a write.
            EXPECT_TRUE(opened->setInt("Lev", 4));
            continue;
        }
        EXPECT_FALSE(opened);
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
        struct stat after {};
        ASSERT_EQ(lstat(path.c_str(), &after), 0) << "the thing at the path is gone";
        // The mode includes the file type; together with the inode number it shows that the entry
        // was neither replaced nor changed in kind.
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
    }
    EXPECT_TRUE(brokenCopies(dir_).empty());
}

TEST_F(PrefsPathTest, MissingFolderIsAnErrorThatCreatesNothing) {
    std::string error;
    EXPECT_FALSE(PrefsStore::open(dir_ / "no-such-folder" / "prefs.db", &error));
    EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir_ / "no-such-folder"));
}

TEST_F(PrefsPathTest, ReadOnlyStoreIsRefusedUpFront) {
    SmallDisk disk(1 << 20);
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    const fs::path path = disk.dir() / "prefs.db";
    // Written and closed while the disk still takes writes, so the store itself is valid and only
    // the read-only disk can be the reason for the refusal.
    ASSERT_TRUE(PrefsStore::open(path, nullptr)->setInt("TCoins", 70));
    ASSERT_TRUE(disk.makeReadOnly());
    std::string error;
    EXPECT_FALSE(PrefsStore::open(path, &error));
    EXPECT_NE(error.find("read-only"), std::string::npos) << error;
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
}

// Two games started at once on a store that does not exist yet: both must open it.
TEST_F(PrefsPathTest, TwoProcessesCreatingOneStoreBothSucceed) {
    // On a tmpfs where one can be mounted: the race is the same, without a disk's syncs.
    SmallDisk disk(64 << 20);
    // Without a mounted disk the race runs in the test's own folder.
    const fs::path where = disk.mounted() ? disk.dir() : dir_;
    // Held in strings because argv needs writable characters. A count of 1 makes the writer leave
    // 0 under "Last", as checked below.
    std::string program = PREFS_WRITER, count = "1";
    int failures = 0;
    // Each round races on a new path, as only the first opening creates the store; many rounds
    // give the two processes more chances to collide.
    for (int round = 0; round < 200; ++round) {
        std::string path = (where / ("new" + std::to_string(round) + ".db")).string();
        char* argv[] = {program.data(), path.data(), count.data(), nullptr};
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        // Keeps the writers' output out of the test's own.
        posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pids[2] = {0, 0};
        // Both are started before either is waited for, so that their openings can overlap.
        for (pid_t& pid : pids) ASSERT_EQ(posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&quiet);
        for (pid_t pid : pids) {
            int status = 0;
            waitpid(pid, &status, 0);
            // Death by a signal counts as a failure too, not just a nonzero exit.
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failures;
        }
        auto store = PrefsStore::open(path, nullptr);
        ASSERT_TRUE(store);
        // Both writers store the same number, so the order they finish in does not matter; -1
        // would mean that the key is missing.
        EXPECT_EQ(store->getInt("Last", -1), 0);
    }
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(brokenCopies(where).empty());
}

} // namespace
} // namespace dh
