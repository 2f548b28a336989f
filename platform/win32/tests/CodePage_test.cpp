/*
 * Checks the conversions between Windows-1252 and UTF-8 in both directions: a round trip over the
 * 256 byte values, then a table of UTF-8 inputs with the bytes they must give.
 */
#include "platform/win32/internal/CodePage.h"

#include <gtest/gtest.h>

namespace win32::internal {
namespace {

TEST(CodePageTest, EveryByteComesBackFromItsUtf8)
{
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const std::string one(1, static_cast<char>(byte));
        EXPECT_EQ(utf8ToWindows1252(windows1252ToUtf8(one)), one);
    }
}

TEST(CodePageTest, TypedTextKeepsWhatTheCodePageHas)
{
    struct Case {
        const char* name;
        std::string utf8;
        std::string expected;
    };
    // A character the code page lacks, or a broken sequence, is dropped without a substitute and
    // the text around it stays: 0xC3 before x gives just x.
    const Case cases[] = {
        {"plain", "Hi!", "Hi!"},
        {"latin-1", "\xC3\xA9t\xC3\xA9", "\xE9t\xE9"},
        {"euro sign", "\xE2\x82\xAC", "\x80"},
        {"not in the code page", "a\xE6\x97\xA5" "b", "ab"},
        {"four bytes", "\xF0\x9F\x98\x80!", "!"},
        {"cut short", "a\xC3", "a"},
        {"stray continuation", "\x80x", "x"},
        {"lead without continuation", "\xC3x", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8ToWindows1252(c.utf8), c.expected);
    }
}

}  // namespace
}  // namespace win32::internal
