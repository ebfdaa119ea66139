/*
 * Checks that an output file is replaced whole or not at all, and that unusable paths are refused
 * with an error naming them. The first test provokes failed writes on a small disk, the second
 * uses a temporary folder.
 */
#include "platform/OutputFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "support/SmallDisk.h"

namespace dh {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t filesIn(const fs::path& dir) {
    // Counts the direct entries only; the default-constructed iterator is the end of any folder.
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(OutputFile, WritesTheWholeFileOrKeepsTheOldOne) {
    // The 128 KiB size makes the 200 KiB write below impossible while the first small one fits.
    SmallDisk disk(128 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    const fs::path out = disk.dir() / "shot.png";
    std::string error;
    ASSERT_TRUE(OutputFile::write(out, "old picture", &error)) << error;
    EXPECT_EQ(readBytes(out), "old picture");

    // Larger than what is left on the disk.
    EXPECT_FALSE(OutputFile::write(out, std::string(200 * 1024, 'p'), &error));
    EXPECT_NE(error.find("cannot write " + out.string()), std::string::npos) << error;
    EXPECT_EQ(readBytes(out), "old picture");
    EXPECT_EQ(filesIn(disk.dir()), 1u) << "the partial file was left behind";

    // Now even 8 KiB must fail, and the old picture must still survive.
    disk.fill();
    EXPECT_FALSE(OutputFile::write(out, std::string(8 * 1024, 'p'), &error));
    EXPECT_EQ(readBytes(out), "old picture");
}

TEST(OutputFile, PathsThatCannotTakeAFileAreFoundBeforeWriting) {
    // The process id keeps runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("dh-out-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Opening a FIFO for writing normally blocks until a reader comes, so a write that did not
    // look at the path first could hang here.
    mkfifo((dir / "fifo").c_str(), 0644);
    const fs::path cases[] = {dir, dir / "no-such-folder" / "d.json", dir / "fifo"};
    for (const fs::path& path : cases) {
        SCOPED_TRACE(path.string());
        std::string error;
        EXPECT_FALSE(OutputFile::check(path, &error));
        EXPECT_FALSE(OutputFile::write(path, "x", &error));
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    }
    std::string error;
    EXPECT_TRUE(OutputFile::check(dir / "new.json", &error)) << error;
    EXPECT_FALSE(fs::exists(dir / "new.json")) << "checking must not create the file";
    fs::remove_all(dir);
}

} // namespace
} // namespace dh
