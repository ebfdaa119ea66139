/*
 * Runs UrlOpener::acceptable over a table of addresses: http and https pass in lower, upper or
 * mixed case, while other schemes, a missing host, blanks, control characters and overlong text
 * are refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/services/UrlOpener.h"

namespace dh {
namespace {

TEST(UrlOpener, OpensOnlyWebAddresses) {
    using namespace std::string_literals;
    struct Case {
        std::string url;
        bool accepted;
    };
    // The s suffix on the NUL row keeps the tail; a plain literal would end at the NUL and become
    // an acceptable address.
    const Case cases[] = {
        {"https://example.com/game", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/", true},
        {"Http://example.com/a?b=c", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"ftp://example.com/file", false},
        {"https:///path-without-host", false},
        {"  https://example.com", false},
        {"https://example.com/\nline", false},
        {"https://example.com/\r", false},
        {"https://example.com/\0tail"s, false},
        {"https://example.com/a b", false},
        {"https://example.com/" + std::string(2100, 'a'), false},
    };
    for (const Case& c : cases) {
        // Keeps the 2120-character row's trace readable.
        SCOPED_TRACE(c.url.substr(0, 60));
        EXPECT_EQ(UrlOpener::acceptable(c.url), c.accepted);
    }
}

} // namespace
} // namespace dh
