#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/LineBreaking.h"

namespace {

// Every character ten pixels wide, so a line of width 50 holds five.
std::vector<std::u32string> Lines(const std::u32string& text, int maxWidth)
{
    const auto width = [](const std::u32string&, size_t begin, size_t end) { return int(end - begin) * 10; };
    std::vector<std::u32string> lines;
    for (const LineSpan& span : BreakLines(text, maxWidth, false, width))
        lines.push_back(text.substr(span.begin, span.end - span.begin));
    return lines;
}

std::string Shown(const std::vector<std::u32string>& lines)
{
    std::string out;
    for (const std::u32string& line : lines) {
        out += out.empty() ? "" : " | ";
        for (char32_t c : line)
            out += c < 0x80 ? std::string(1, char(c)) : "U+" + std::to_string(uint32_t(c));
    }
    return out;
}

} // namespace

TEST(LineBreaking, PunctuationKeepsToTheWordItClosesOrOpens)
{
    struct Case {
        const char* what;
        std::u32string text;
        int width;
        std::vector<std::u32string> lines;
    };
    const Case cases[] = {
        // Lines the rules do not touch break as they always did.
        {"plain CJK", U"一二三四五六七", 50, {U"一二三四五", U"六七"}},
        {"Latin words", U"ab cd efgh", 50, {U"ab cd", U"efgh"}},
        {"a word too long for a line is cut", U"abcdefg", 50, {U"abcde", U"fg"}},
        {"punctuation inside a line", U"一，二。三", 50, {U"一，二。三"}},
        // A closing mark that would start a line takes the character before it along.
        {"full stop", U"一二三四五。", 50, {U"一二三四", U"五。"}},
        {"closing quote", U"一二三四五”", 50, {U"一二三四", U"五”"}},
        {"comma then more", U"一二三四五，六", 50, {U"一二三四", U"五，六"}},
        {"two closing marks", U"一二三四五。」", 50, {U"一二三四", U"五。」"}},
        {"half-width forms", U"一二三四五!", 50, {U"一二三四", U"五!"}},
        {"halfwidth ideographic stop", U"一二三四五｡", 50, {U"一二三四", U"五｡"}},
        // An opening mark that would end a line goes down with what it opens.
        {"opening bracket", U"一二三四「五」", 50, {U"一二三四", U"「五」"}},
        {"opening quote", U"一二三四“五", 50, {U"一二三四", U"“五"}},
        {"half-width parenthesis", U"一二三四(五", 50, {U"一二三四", U"(五"}},
        {"line breaks in the text stay", U"一。\n二", 50, {U"一。", U"二"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shown(Lines(c.text, c.width)), Shown(c.lines)) << c.what;
}

TEST(LineBreaking, ARunWithNoAllowedBreakIsStillCut)
{
    // Nothing but closing marks: no line may start anywhere, yet the text must still fit.
    EXPECT_EQ(Lines(U"。。。。。。。", 50), (std::vector<std::u32string>{U"。。。。。", U"。。"}));
}

// A window showing three lines lays out three, and measures nothing past them: a text of any
// length costs what those lines cost.
TEST(LineBreaking, StopsAtTheLinesAWindowShows)
{
    const std::u32string text = U"one two three four five six\r\nseven\r\n\r\neight nine";
    int measured = 0;
    const auto width = [&measured](const std::u32string&, size_t begin, size_t end) {
        measured = std::max(measured, int(end));
        return int(end - begin) * 10;
    };
    const struct {
        size_t maxLines;
        std::vector<std::u32string> lines;
    } cases[] = {
        {1, {U"one"}},
        {3, {U"one", U"two", U"three"}},
        {9, {U"one", U"two", U"three", U"four", U"five", U"six", U"seven", U"", U"eight"}},
        {SIZE_MAX, {U"one", U"two", U"three", U"four", U"five", U"six", U"seven", U"", U"eight", U"nine"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxLines);
        measured = 0;
        std::vector<std::u32string> lines;
        for (const LineSpan& span : BreakLines(text, 50, false, width, WideCharacters::AllNonAscii, c.maxLines))
            lines.push_back(text.substr(span.begin, span.end - span.begin));
        EXPECT_EQ(lines, c.lines);
        if (c.maxLines == 3)
            EXPECT_LE(measured, int(text.find(U"four")) + 1);
    }
}
