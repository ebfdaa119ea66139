#include "platform/Log.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

namespace dh {
namespace {

TEST(Text, Utf8CheckTakesWellFormedTextOnly) {
    const std::pair<const char*, bool> cases[] = {
        {"", true},
        {"plain ascii", true},
        {"Jos\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\xa6\x96", true},
        {"\xf4\x8f\xbf\xbf", true},    // U+10FFFF, the last code point
        {"\xff\xfe", false},           // never in UTF-8
        {"\x80", false},               // a continuation byte alone
        {"\xc3", false},               // cut short
        {"\xe2\x9c", false},           // cut short
        {"\xc0\xaf", false},           // overlong '/'
        {"\xe0\x80\xaf", false},       // overlong '/'
        {"\xed\xa0\x80", false},       // a surrogate
        {"\xf4\x90\x80\x80", false},   // past U+10FFFF
        {"\xc3\x28", false},           // a second byte that does not continue
    };
    for (const auto& [text, valid] : cases) {
        SCOPED_TRACE(escapeText(text));
        EXPECT_EQ(isUtf8(text), valid);
    }
}

TEST(Text, EscapingKeepsTextAndMarksControlsAndBadBytes) {
    EXPECT_EQ(escapeText("Jos\xc3\xa9 ok"), "Jos\xc3\xa9 ok");
    EXPECT_EQ(escapeText("a\r\nb\tc\x7f"), "a\\x0d\\x0ab\\x09c\\x7f");
    EXPECT_EQ(escapeText("\xff\xfe" "A\xe2\x9c"), "\\xff\\xfeA\\xe2\\x9c");
    EXPECT_TRUE(isUtf8(escapeText("\xc0\xaf\xed\xa0\x80")));
}

// A CR or LF in outside text (a refused URL, a file name) must not start a second log line.
TEST(Text, LogLinesCannotBeSplitByTheTextTheyCarry) {
    Log::setEcho(false);
    Log::clear();
    Log::line("open url: refused 'javascript:x\r\nprefs: forged line'");
    ASSERT_EQ(Log::recent().size(), 1u);
    EXPECT_EQ(Log::recent()[0], "open url: refused 'javascript:x\\x0d\\x0aprefs: forged line'");
    Log::clear();
    Log::setEcho(true);
}

} // namespace
} // namespace dh
