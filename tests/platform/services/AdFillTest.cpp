/*
 * Checks how ad-fill specs written as JSON are parsed: one test reads well-formed specs, the other
 * feeds in bad ones and looks at the shape of the error text.
 */
#include <gtest/gtest.h>

#include "platform/services/AdFill.h"

namespace dh {
namespace {

const std::vector<std::string> kLabels = {"Highest", "Low", "rewarded"};

TEST(AdFill, ReadsFramesTrueAndFalseWithMissingEntriesFailing) {
    std::string error;
    auto f = AdFill::parseText(R"({"A": {"Highest": true, "Low": 12, "rewarded": false}, "B": {"ready": 3}})", kLabels,
                               &error);
    ASSERT_TRUE(f) << error;
    EXPECT_EQ(f->forA("Highest"), 1);
    EXPECT_EQ(f->forA("Low"), 12);
    // A label set to false and a label that is absent both read back as nullopt, while true reads
    // back as 1.
    EXPECT_EQ(f->forA("rewarded"), std::nullopt);
    EXPECT_EQ(f->forA("Nothing"), std::nullopt);
    EXPECT_EQ(f->bReady, 3);
    EXPECT_EQ(f->bResult, "finished");

    auto empty = AdFill::parseText("{}", kLabels, &error);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->forA("Highest"), std::nullopt);
    EXPECT_EQ(empty->bReady, std::nullopt);
}

TEST(AdFill, RefusesMalformedSpecsWithOneLine) {
    // Among the faults are a misspelt label (Hightest), unknown keys, counts of 0, -2 and 1.5, and
    // a missing closing brace.
    for (const char* bad : {"", "[1]", "{\"A\": 1}", "{\"C\": {}}", R"({"A": {"Hightest": true}})",
                            R"({"A": {"Low": 0}})", R"({"A": {"Low": -2}})", R"({"A": {"Low": 1.5}})",
                            R"({"A": {"Low": "yes"}})", R"({"A": {"Low": 99999999}})", R"({"B": {"ready": null}})",
                            R"({"B": {"result": "done"}})", R"({"B": {"colour": 1}})", "{\"A\": {} "}) {
        std::string error;
        EXPECT_FALSE(AdFill::parseText(bad, kLabels, &error)) << bad;
        EXPECT_EQ(error.rfind("ad fill: ", 0), 0u) << bad;
        EXPECT_EQ(error.find('\n'), std::string::npos) << bad;
    }
}

} // namespace
} // namespace dh
