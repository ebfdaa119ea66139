/*
 * Exercises the log's bounded memory of recent lines: the order they come back in, what a smaller
 * capacity drops and what clearing leaves.
 */
#include "platform/Log.h"

#include <gtest/gtest.h>

namespace dh {
namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
    }
    void TearDown() override {
        // The log's settings are static and outlive the fixture, so a capacity shrunk by one test
        // would otherwise limit the next.
        Log::setCapacity(4096);
        Log::clear();
        Log::setEcho(true);
    }
    static void write(std::initializer_list<const char*> lines) {
        for (const char* line : lines) Log::line(line);
    }
};

TEST_F(LogTest, RingBufferKeepsTheNewestLinesInOrder) {
    Log::setCapacity(3);
    write({"a", "b"});
    EXPECT_EQ(Log::recent(), (std::vector<std::string>{"a", "b"}));
    write({"c", "d", "e"});
    EXPECT_EQ(Log::recent(), (std::vector<std::string>{"c", "d", "e"}));
}

TEST_F(LogTest, ShrinkingDropsTheOldestAndZeroKeepsOne) {
    write({"a", "b", "c", "d"});
    Log::setCapacity(2);
    EXPECT_EQ(Log::recent(), (std::vector<std::string>{"c", "d"}));
    // A capacity of 0 acts as 1: "d" survives the shrink, and "e" then pushes it out.
    Log::setCapacity(0);
    EXPECT_EQ(Log::recent(), (std::vector<std::string>{"d"}));
    Log::line("e");
    EXPECT_EQ(Log::recent(), (std::vector<std::string>{"e"}));
    Log::clear();
    EXPECT_TRUE(Log::recent().empty());
}

} // namespace
} // namespace dh
