#include <gtest/gtest.h>

#include "comforts/ReadMarks.h"

TEST(ReadMarks, RoundTripsAndKeepsRunsCompact)
{
    ReadMarks marks;
    for (int line = 100; line < 5100; ++line)
        marks.Add("main.sin", line);
    marks.Add("main.sin", 7);
    marks.Add("prom.sin", -3);
    const std::vector<uint8_t> bytes = marks.Encode();
    EXPECT_LT(bytes.size(), 80u) << "five thousand lines in a row are one run";

    ReadMarks back;
    ASSERT_TRUE(back.Decode(bytes));
    for (int line : {7, 100, 5099})
        EXPECT_TRUE(back.Contains("main.sin", line)) << line;
    for (int line : {8, 99, 5100})
        EXPECT_FALSE(back.Contains("main.sin", line)) << line;
    EXPECT_TRUE(back.Contains("prom.sin", -3));
    EXPECT_FALSE(back.Contains("shop.sin", 7));
}

TEST(ReadMarks, DamagedBytesAreRefusedAndLeaveNothingRead)
{
    ReadMarks marks;
    marks.Add("main.sin", 12);
    marks.Add("main.sin", 13);
    const std::vector<uint8_t> good = marks.Encode();

    std::vector<std::vector<uint8_t>> damaged = {{}, {good.begin(), good.end() - 1}, good, good, good};
    damaged[2][0] = 'X';                     // not our file
    damaged[3][damaged[3].size() / 2] ^= 1;  // a flipped bit
    damaged[4].push_back(0);                 // a byte too many
    for (size_t i = 0; i < damaged.size(); ++i) {
        ReadMarks back;
        back.Add("main.sin", 1);
        EXPECT_FALSE(back.Decode(damaged[i])) << i;
        EXPECT_TRUE(back.Empty()) << i;
    }
}
