// Stored forms, the line reader, labels, FindByte, SplitFirst.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "ScriptTestHelpers.h"

using namespace scripttest;
using V = std::vector<std::string>;

// bytes goes to LoadFromMemory unchanged; complemented is what IsComplemented must report.
struct LoadCase {
    const char* name;
    std::string bytes;  // file bytes exactly as stored
    V lines;
    bool complemented;
};

class LoadTable : public ::testing::TestWithParam<LoadCase> {};

// A successful load returns 1 and resets the current line and the last kind to 0.
TEST_P(LoadTable, Lines)
{
    const LoadCase& c = GetParam();
    CScriptEngine e;
    ASSERT_EQ(e.LoadFromMemory(c.bytes), 1);
    EXPECT_EQ(Lines(e), c.lines);
    EXPECT_EQ(e.GetLineCount(), static_cast<int>(c.lines.size()));
    EXPECT_EQ(e.IsComplemented(), c.complemented);
    EXPECT_EQ(e.GetCurrentLine(), 0);
    EXPECT_EQ(e.GetLastKind(), 0);
}

// "x" and then one completed double-byte pair, so the line ends right after a pair.
const std::string kDbcsLine = std::string("x\x82\xa0");

// Only the first byte marks the form: "#" is plain, and any other byte, or an empty file, means
// complemented. CR is dropped, but the byte right after a double-byte pair is kept even when it is
// CR or LF, so an LF there joins lines; in "\x81\n\nz" the first LF is the trail and the second
// follows the pair. Plain text ends at 0xFF and keeps zeros; complemented text ends at a zero or a
// raw 0xFF.
INSTANTIATE_TEST_SUITE_P(
    Part21, LoadTable,
    ::testing::Values(
        LoadCase{"plain_title", "##TITLE\nx", {"#TITLE", "x"}, false},
        LoadCase{"complemented_title", Complement("##TITLE\nx"), {"#TITLE", "x"}, true},
        LoadCase{"complemented_any_first_byte", Complement("Q#TITLE\nx"), {"#TITLE", "x"}, true},
        LoadCase{"crlf", "#A\r\nB\r\n", {"A", "B", ""}, false},
        LoadCase{"no_line_end", "#A", {"A", ""}, false},
        LoadCase{"empty_file", "", {"", ""}, true},
        LoadCase{"only_hash", "#", {"", ""}, false},
        LoadCase{"hash_lf", "#\n", {"", ""}, false},
        LoadCase{"bare_cr_dropped", "#a\rb\nc", {"ab", "c"}, false},
        LoadCase{"lf_lf", "#a\n\nb", {"a", "", "b"}, false},
        LoadCase{"dbcs_crlf_keeps_cr", "#" + kDbcsLine + "\r\nnext", {kDbcsLine + "\r", "next"}, false},
        LoadCase{"dbcs_lf_joins", "#" + kDbcsLine + "\nnext\nz", {kDbcsLine + "\nnext", "z"}, false},
        LoadCase{"dbcs_then_ascii_then_lf", "#\x82\xa0q\nz", {"\x82\xa0q", "z"}, false},
        LoadCase{"lead_lf_is_trail", "#\x81\n\nz", {"\x81\n\nz", ""}, false},
        LoadCase{"complemented_dbcs_lf", Complement("#" + kDbcsLine + "\nn"), {kDbcsLine + "\nn", ""}, true},
        LoadCase{"plain_ff_ends", std::string("#ab\ncd\xff" "ef\ngh"), {"ab", "cd"}, false},
        LoadCase{"plain_ff_in_line0", std::string("#ab\xff" "cd\n"), {"ab", ""}, false},
        LoadCase{"complemented_ff_ends", Complement("#ab\n") + "\xff" + Complement("zz\nyy"), {"ab", ""}, true},
        LoadCase{"complemented_zero_ends", Complement(std::string("#ab\ncd\0ef", 10)), {"ab", "cd"}, true},
        LoadCase{"plain_zero_kept", std::string("#a\0b", 4), {std::string("a\0b", 3), ""}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptLoad, EmptyEngineEnds)
{
    CScriptEngine e;
    EXPECT_EQ(e.GetLineCount(), 0);
    EXPECT_EQ(Trace(e, 3), V{"8 0 @0"});
    EXPECT_EQ(StepLine(e), "8 0 @0");
}

TEST(ScriptLoad, MissingFileLeavesEngineUnchanged)
{
    CScriptEngine e;
    LoadPlain(e, "a\nb\n#LABEL L\nc");
    e.JumpToLabel("L");
    EXPECT_EQ(e.Load("/nonexistent/dir/none.sin"), -1);
    EXPECT_EQ(e.Load(std::filesystem::temp_directory_path().string()), -1);
    EXPECT_EQ(e.GetLineCount(), 4);
    EXPECT_EQ(e.GetCurrentLine(), 3);
    EXPECT_EQ(e.FindLabel("L"), 2);
}

// Written in binary so the CR LF bytes reach Load unchanged; files keep the same form and CR rules
// as memory.
TEST(ScriptLoad, LoadsFileByPath)
{
    const auto path = std::filesystem::temp_directory_path() / "corvan_script_load_test.sin";
    {
        std::ofstream o(path, std::ios::binary);
        o << Complement("#A\r\nB\r\n");
    }
    CScriptEngine e;
    EXPECT_EQ(e.Load(path.string()), 1);
    EXPECT_EQ(Lines(e), (V{"A", "B", ""}));
    EXPECT_TRUE(e.IsComplemented());
    std::filesystem::remove(path);
}

TEST(ScriptLoad, ReadingPastEndIsEmpty)
{
    CScriptEngine e;
    LoadPlain(e, "a");
    EXPECT_EQ(e.GetLine(5), "");
    EXPECT_EQ(e.GetLine(-1), "");
}

// "@s" and "$n" set by the first script still expand in the second, so Load leaves variables in
// place.
TEST(ScriptLoad, LoadDoesNotTouchVariables)
{
    CScriptEngine e;
    LoadPlain(e, "@s=keep\n#$n=4");
    Trace(e);
    LoadPlain(e, "v @s@ @n@");
    EXPECT_EQ(Trace(e), (V{"9 1 @1 \"v keep 4\"", "8 0 @2"}));
}

struct LabelCase {
    const char* name;
    std::string text;  // after the "#" form byte
    std::string label;
    // What FindLabel must return: the index of the label line itself, one before where JumpToLabel
    // lands.
    int line;
};

class LabelTable : public ::testing::TestWithParam<LabelCase> {};

TEST_P(LabelTable, Resolves)
{
    CScriptEngine e;
    LoadPlain(e, GetParam().text);
    EXPECT_EQ(e.FindLabel(GetParam().label), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Part21, LabelTable,
    ::testing::Values(
        LabelCase{"simple", "a\n#LABEL START\nb", "START", 1},
        LabelCase{"later_replaces", "0\n1\n2\n3\n4\n#LABEL START\n6\n7\n8\n#LABEL START\n", "START", 9},
        LabelCase{"hash_hash", "0\n## chapter one\n", "chapter one", 1},
        LabelCase{"hash_hash_alone", "0\n##\n", "", 1},
        LabelCase{"label_no_space", "0\n#LABEL\n", "", 1},
        LabelCase{"two_spaces", "0\n#LABEL  X\n", " X", 1},
        LabelCase{"two_spaces_not_X", "0\n#LABEL  X\n", "X", 0},
        LabelCase{"case_sensitive", "0\n#LABEL Go\n", "GO", 0},
        LabelCase{"trailing_space_kept", "0\n#LABEL A \n", "A ", 1},
        LabelCase{"labelx_prefix", "0\n#LABELX Y\n", "Y", 1},
        LabelCase{"line0_unreachable", "#LABEL A\nb", "A", 0},
        LabelCase{"line0_via_hashhash", "##A\nb", "A", 0},  // line 0 is the label line "##A"
        LabelCase{"undefined", "a\nb", "NOPE", 0},
        LabelCase{"leading_space_not_label", "0\n #LABEL A\n", "A", 0},
        LabelCase{"dbcs_name", "0\n#LABEL \x82\xa0\x82\xa1x\n", "\x82\xa0\x82\xa1x", 1},
        // A line ending in a double-byte character runs on into the next physical line.
        LabelCase{"dbcs_end_joins", "0\n#LABEL \x82\xa0\nz\n", "\x82\xa0\nz", 1},
        LabelCase{"dbcs_end_crlf", "0\r\n#LABEL \x82\xa0\r\nz\n", "\x82\xa0\r", 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct FindCase {
    const char* name;
    std::string text;
    char c;
    int result;
};

class FindByteTable : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindByteTable, Finds)
{
    EXPECT_EQ(FindByte(GetParam().text, GetParam().c), GetParam().result);
}

// FindByte gives the first index of c outside a double-byte pair, or -1. These cases show 0x81,
// 0x9F, 0xE0 and 0xFC as lead bytes and 0x80, 0xA0 and 0xFD as single bytes; a lone lead byte at
// the end is not matched, so "ab\x9f" gives -1.
INSTANTIATE_TEST_SUITE_P(
    Part21, FindByteTable,
    ::testing::Values(FindCase{"trail_skipped", "\x81\x40\x40", '@', 2},
                      FindCase{"first", "a,b", ',', 1},
                      FindCase{"none", "abc", ',', -1},
                      FindCase{"empty", "", ',', -1},
                      FindCase{"trail_comma", "\xe0,", ',', -1},
                      FindCase{"lead_at_end", "ab\x9f", '\x9f', -1},
                      FindCase{"a0_not_lead", "\xa0,", ',', 1},
                      FindCase{"fd_not_lead", "\xfd,", ',', 1},
                      FindCase{"fc_lead", "\xfc,,", ',', 2},
                      FindCase{"80_not_lead", "\x80,", ',', 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct SplitCase {
    const char* name;
    std::string text;
    char sep;
    std::string head;
    std::string rest;
};

class SplitFirstTable : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitFirstTable, Splits)
{
    std::string t = GetParam().text;
    // SplitFirst returns the text before the first separator outside a pair and leaves t holding
    // what follows; with no separator t becomes "". In "\x81,x,y" the first comma is a trail byte,
    // so the head is "\x81,x".
    EXPECT_EQ(SplitFirst(t, GetParam().sep), GetParam().head);
    EXPECT_EQ(t, GetParam().rest);
}

INSTANTIATE_TEST_SUITE_P(
    Part21, SplitFirstTable,
    ::testing::Values(SplitCase{"double_sep", "a,,b", ',', "a", ",b"},
                      SplitCase{"no_sep", "abc", ',', "abc", ""},
                      SplitCase{"leading_sep", ",b", ',', "", "b"},
                      SplitCase{"trailing_sep", "a,", ',', "a", ""},
                      SplitCase{"empty", "", ',', "", ""},
                      SplitCase{"no_trim", " a , b ", ',', " a ", " b "},
                      SplitCase{"dbcs_trail", "\x81,x,y", ',', "\x81,x", "y"}),
    [](const auto& info) { return std::string(info.param.name); });

struct AtoiCase {
    const char* text;
    int32_t value;
};

class AtoiTable : public ::testing::TestWithParam<AtoiCase> {};

TEST_P(AtoiTable, ReadsLikeAtoi)
{
    EXPECT_EQ(ScriptAtoi(GetParam().text), GetParam().value);
}

// Reads like atoi: leading blanks, one sign, then digits up to the first other byte, and 0 when
// none. Out of range, "2147483648" gives INT32_MIN, the huge positive -1 and the huge negative 0.
INSTANTIATE_TEST_SUITE_P(
    Part24, AtoiTable,
    ::testing::Values(AtoiCase{"", 0}, AtoiCase{"5", 5}, AtoiCase{"005", 5}, AtoiCase{"5abc", 5},
                      AtoiCase{"-7", -7}, AtoiCase{"+3", 3}, AtoiCase{"  \t12", 12}, AtoiCase{"12x", 12},
                      AtoiCase{"x12", 0}, AtoiCase{"- 3", 0}, AtoiCase{"2147483647", 2147483647},
                      AtoiCase{"2147483648", INT32_MIN}, AtoiCase{"-2147483648", INT32_MIN},
                      AtoiCase{"99999999999999999999999", -1}, AtoiCase{"-99999999999999999999999", 0}));
