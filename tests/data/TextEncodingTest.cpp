/*
 * Checks GbkToUtf8 against a table that includes bytes it cannot decode, which pass through
 * unchanged. Also checks that Utf8ToGbk converts text code page 936 can hold, but gives no value
 * for an emoji or malformed UTF-8.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/TextEncoding.h"

namespace {

TEST(TextEncoding, GbkToUtf8)
{
    struct Case {
        std::string gbk;
        std::string utf8;
    };
    const Case cases[] = {
        {"", ""},
        {"abc", "abc"},
        {"\xD6\xD0\xCE\xC4", "\xE4\xB8\xAD\xE6\x96\x87"},          // 中文
        {"\xD6\xD0\xFF" "a", "\xE4\xB8\xAD\xFF" "a"},                  // a byte no character starts
        {"a\xD6", "a\xD6"},                                          // cut after a lead byte
    };
    for (const Case& c : cases)
        EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8) << c.gbk;
}

TEST(TextEncoding, Utf8ToGbkRefusesWhatCodePage936CannotHold)
{
    EXPECT_EQ(Utf8ToGbk("\xE4\xB8\xAD" "x"), std::optional<std::string>("\xD6\xD0" "x"));
    // Starting at 99 shows that the call overwrites it: the emoji begins at byte 2, after "ab".
    size_t bad = 99;
    EXPECT_FALSE(Utf8ToGbk("ab\xF0\x9F\x98\x80", &bad));  // an emoji
    EXPECT_EQ(bad, 2u);
    EXPECT_FALSE(Utf8ToGbk("\xC3"));  // not UTF-8
}

} // namespace
