/*
 * Checks that the set of read script lines survives Encode and Decode, stays small for long runs
 * of consecutive lines, and is refused whole when its bytes are damaged or name too many scripts.
 * In each test marks are built with Add, turned into bytes, and read back into a second object, so
 * Encode's output is the only thing the writer and the reader share. Load is also checked: it
 * reports a refused file on exactly one stderr line and leaves no mark behind.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "comforts/ReadMarks.h"

TEST(ReadMarks, RoundTripsAndKeepsRunsCompact)
{
    ReadMarks marks;
    for (int line = 100; line < 5100; ++line)
        marks.Add("main.sin", line);
    marks.Add("main.sin", 7);
    // A negative line number must round-trip as well.
    marks.Add("prom.sin", -3);
    const std::vector<uint8_t> bytes = marks.Encode();
    // The bound only holds if consecutive lines collapse, since one entry per line would take
    // thousands of bytes.
    EXPECT_LT(bytes.size(), 80u) << "five thousand lines in a row are one run";

    ReadMarks back;
    ASSERT_TRUE(back.Decode(bytes));
    for (int line : {7, 100, 5099})
        EXPECT_TRUE(back.Contains("main.sin", line)) << line;
    // 8, 99 and 5100 lie just outside the ranges {7} and 100..5099, so each edge of each range is
    // checked.
    for (int line : {8, 99, 5100})
        EXPECT_FALSE(back.Contains("main.sin", line)) << line;
    EXPECT_TRUE(back.Contains("prom.sin", -3));
    // A script that was never added reads as unread, even at a line another script has.
    EXPECT_FALSE(back.Contains("shop.sin", 7));
}

TEST(ReadMarks, DamagedBytesAreRefusedAndLeaveNothingRead)
{
    ReadMarks marks;
    marks.Add("main.sin", 12);
    marks.Add("main.sin", 13);
    const std::vector<uint8_t> good = marks.Encode();

    // Five inputs: empty, the good bytes short by their last byte, and three full copies that are
    // damaged below.
    std::vector<std::vector<uint8_t>> damaged = {{}, {good.begin(), good.end() - 1}, good, good, good};
    damaged[2][0] = 'X';                     // not our file
    damaged[3][damaged[3].size() / 2] ^= 1;  // a flipped bit
    damaged[4].push_back(0);                 // a byte too many
    for (size_t i = 0; i < damaged.size(); ++i) {
        ReadMarks back;
        // Each reader starts with a mark of its own, so the check after it shows that a refused
        // Decode clears what was there instead of keeping it.
        back.Add("main.sin", 1);
        EXPECT_FALSE(back.Decode(damaged[i])) << i;
        EXPECT_TRUE(back.Empty()) << i;
    }
}

namespace {

// A well-formed READ.DAT naming `names` different scripts, none with a position: 10 bytes a name.
std::vector<uint8_t> FileOfEmptyNames(uint32_t names)
{
    // The eight header bytes the reader expects before any entry.
    std::vector<uint8_t> bytes = {'C', 'V', 'R', 'E', 'A', 'D', '1', '\n'};
    bytes.reserve(bytes.size() + size_t(names) * 10 + 4);
    // Appends the low n bytes of v, least significant first.
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            bytes.push_back(uint8_t(v >> (8 * i)));
    };
    // Each entry is 2 + 4 + 4 = 10 bytes: the value 4, then i so that no two entries are alike,
    // then 0. For 3,000,000 names the file is 8 + 30,000,000 + 4 bytes.
    for (uint32_t i = 0; i < names; ++i) {
        put(4, 2);
        put(i, 4);
        put(0, 4);
    }
    // The last four bytes hash every byte before them, each xored in and then multiplied, so the
    // trailer matches and only the number of names can cause the refusal.
    uint32_t h = 2166136261u;
    for (uint8_t b : bytes)
        h = (h ^ b) * 16777619u;
    put(h, 4);
    return bytes;
}

} // namespace

// Names count with positions: millions of scripts without a line read are refused at once, in
// one line, whether the file is within the size a real one can reach (3 M names) or past it.
TEST(ReadMarks, AFileOfMillionsOfNamesIsRefusedInOneLine)
{
    // At 10 bytes an entry, 3 M names is about 30 MB and expects a message about the count; 6 M is
    // about 60 MB and expects one naming READ.DAT.
    struct Case {
        uint32_t names;
        const char* says;
    } cases[] = {
        {3'000'000, "names more than 64 scripts"},
        {6'000'000, "READ.DAT"},
    };
    // The process id in the folder name keeps parallel runs of the suite from writing the same
    // READ.DAT.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("corvan-read-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = FileOfEmptyNames(c.names);
        const std::filesystem::path path = dir / "READ.DAT";
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ReadMarks marks;
        // A mark made before Load must be gone once the file is refused.
        marks.Add("main.sin", 1);
        testing::internal::CaptureStderr();
        marks.Load(path);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(marks.Empty()) << c.names;
        // Exactly one newline means the refusal is reported once, not once per name.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_NE(err.find("no text counts as read"), std::string::npos) << err;
    }
    std::filesystem::remove_all(dir);

    // The game's own scripts are far within the bound.
    ReadMarks seven;
    // Seven names, far fewer than the 64 the first case's message names, must still encode and
    // decode.
    for (const char* name : {"main.sin", "staff.sin", "battle.sin", "maze.sin", "prom.sin", "shop.sin", "levelup.sin"})
        seven.Add(name, 3);
    ReadMarks back;
    std::string why;
    // Decode's optional second argument receives the reason for a failure, which is printed if
    // this check fails.
    EXPECT_TRUE(back.Decode(seven.Encode(), &why)) << why;
    EXPECT_TRUE(back.Contains("levelup.sin", 3));
}
