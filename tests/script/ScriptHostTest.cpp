// Argument filling of every host command, choices, fields, speech, and the host
// operations SelectChoice, GetLayerX/Y, GetEnemySlot, JumpToLabel, SetCurrentLine.
#include <gtest/gtest.h>

#include "ScriptTestHelpers.h"

using namespace scripttest;
using V = std::vector<std::string>;

struct TraceCase {
    const char* name;
    std::string text;
    V trace;
};

class HostTable : public ::testing::TestWithParam<TraceCase> {};

// Compares the whole trace, so an extra or missing step fails a row just as a wrong argument does.
// In each entry the first number is the ScriptCode value, the second the argument count, and the
// "@" number the current line after the step, as the Step and GetCurrentLine checks below show.
TEST_P(HostTable, Trace)
{
    EXPECT_EQ(TraceText(GetParam().text), GetParam().trace);
}

// Rest-of-line commands: with no space the argument is "", "@a@" stays unexpanded and trailing
// spaces stay. In "#SOUND\x81 x y" the lead byte 0x81 takes the first space as its trail, so the
// split falls on the space after "x" and the argument is "y".
INSTANTIATE_TEST_SUITE_P(
    RestOfLine, HostTable,
    ::testing::Values(
        TraceCase{"no_space", "%%\n#MUSIC\n", {"4 1 @2 \"\"", "8 0 @3"}},
        TraceCase{"no_expansion", "%%\n@a=X\n#PICTURE @a@\n", {"5 1 @3 \"@a@\"", "8 0 @4"}},
        TraceCase{"keeps_trailing", "%%\n#WAIT 3 s \n", {"15 1 @2 \"3 s \"", "8 0 @3"}},
        TraceCase{"dbcs_space_trail", "%%\n#SOUND\x81 x y\n", {"3 1 @2 \"y\"", "8 0 @3"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Field commands pad or cut to a fixed count: LAY 5 and FINIT 4, with "-1" for missing fields, and
// UFACE 2. Fields are neither trimmed nor expanded, and an empty field stays "" instead of taking
// the default; only "#UFACE" with no space at all gets "0" for both fields.
INSTANTIATE_TEST_SUITE_P(
    Fields, HostTable,
    ::testing::Values(
        TraceCase{"lay_defaults", "%%\n#LAY face.bmp,120,40\n",
                  {"7 5 @2 \"face.bmp\" \"120\" \"40\" \"-1\" \"-1\"", "8 0 @3"}},
        TraceCase{"lay_no_space", "%%\n#LAY\n", {"7 5 @2 \"-1\" \"-1\" \"-1\" \"-1\" \"-1\"", "8 0 @3"}},
        TraceCase{"trailing_comma", "%%\n#LAY a,b,\n", {"7 5 @2 \"a\" \"b\" \"-1\" \"-1\" \"-1\"", "8 0 @3"}},
        TraceCase{"leading_comma", "%%\n#UFACE ,b\n", {"22 2 @2 \"\" \"b\"", "8 0 @3"}},
        TraceCase{"empty_middle", "%%\n#FINIT 1,,3\n", {"25 4 @2 \"1\" \"\" \"3\" \"-1\"", "8 0 @3"}},
        TraceCase{"no_trim", "%%\n#LFACE  a , b\n", {"23 2 @2 \" a \" \" b\"", "8 0 @3"}},
        TraceCase{"no_expansion", "%%\n@a=X\n#UFACE @a@,1\n", {"22 2 @3 \"@a@\" \"1\"", "8 0 @4"}},
        TraceCase{"more_than_n_fields", "%%\n#UFACE a,b,c,d\n", {"22 2 @2 \"a\" \"b\"", "8 0 @3"}},
        TraceCase{"finit_two", "%%\n#FINIT 3,0\n", {"25 4 @2 \"3\" \"0\" \"-1\" \"-1\"", "8 0 @3"}},
        TraceCase{"uface_alone", "%%\n#UFACE\n", {"22 2 @2 \"0\" \"0\"", "8 0 @3"}}),
    [](const auto& info) { return std::string(info.param.name); });

// "'" lines give code 20 and "," lines code 21, with the name up to the first space and the text
// after it. Expansion comes first, so "@who@ hi" becomes "Arn Bo hi", giving the name "Arn" and
// the text "Bo hi". Other lines are narration, code 9, expanded; the trace string escapes their
// quotes and backslashes.
INSTANTIATE_TEST_SUITE_P(
    Speech, HostTable,
    ::testing::Values(
        TraceCase{"upper", "%%\n'Arn Hello there\n", {"20 2 @2 \"Arn\" \"Hello there\"", "8 0 @3"}},
        TraceCase{"lower", "%%\n,Arn Hi\n", {"21 2 @2 \"Arn\" \"Hi\"", "8 0 @3"}},
        TraceCase{"no_space", "%%\n'Arn\n", {"20 2 @2 \"Arn\" \"\"", "8 0 @3"}},
        TraceCase{"leading_space", "%%\n' x\n", {"20 2 @2 \"\" \"x\"", "8 0 @3"}},
        TraceCase{"expanded_before_split", "%%\n@who=Arn Bo\n'@who@ hi\n", {"20 2 @3 \"Arn\" \"Bo hi\"", "8 0 @4"}},
        TraceCase{"dbcs_name", "%%\n'\x82\xa0\x82\xa1 text\n", {"20 2 @2 \"\\x82\\xa0\\x82\\xa1\" \"text\"", "8 0 @3"}},
        TraceCase{"narration_expanded", "%%\n#$g=150\nGold: @g@\n", {"9 1 @3 \"Gold: 150\"", "8 0 @4"}},
        TraceCase{"narration_quotes", "%%\nsay \"a\\b\"\n", {"9 1 @2 \"say \\\"a\\\\b\\\"\"", "8 0 @3"}}),
    [](const auto& info) { return std::string(info.param.name); });

// "#SEL n" takes the next n lines as choices, count n+1, each text cut at its first comma. A line
// without the "#S" prefix, or reading past the end, is still consumed and gives "Detected Error",
// while any "#S" prefix counts, so "#SOUND x,T" yields "x". With n 0 the "#S" line is left for the
// next step as code 1, and n -3 gives count -2 with no arguments.
INSTANTIATE_TEST_SUITE_P(
    Choices, HostTable,
    ::testing::Values(
        TraceCase{"sel_two", "%%\n#SEL 2\n#S Yes,L_YES\n#S No,L_NO\nafter\n",
                  {"6 3 @4 \"2\" \"Yes\" \"No\"", "9 1 @5 \"after\"", "8 0 @6"}},
        TraceCase{"ynsel_two", "%%\n#YNSEL 2\n#S Yes,L_YES\n#S No,L_NO\n", {"26 3 @4 \"2\" \"Yes\" \"No\"", "8 0 @5"}},
        TraceCase{"missing_s_line", "%%\n#SEL 2\n#S Yes,L_YES\nnarration\nafter\n",
                  {"6 3 @4 \"2\" \"Yes\" \"Detected Error\"", "9 1 @5 \"after\"", "8 0 @6"}},
        TraceCase{"args0_as_written", "%%\n#SEL 02,x\n#S a,A\n#S b,B\n", {"6 3 @4 \"02\" \"a\" \"b\"", "8 0 @5"}},
        TraceCase{"args0_expanded", "%%\n#$n=2\n#SEL @n@\n#S a,A\n#S b,B\n", {"6 3 @5 \"2\" \"a\" \"b\"", "8 0 @6"}},
        TraceCase{"n_zero", "%%\n#SEL 0\n#S a,A\n", {"6 1 @2 \"0\"", "1 1 @3 \"#S a,A\"", "8 0 @4"}},
        TraceCase{"n_text", "%%\n#SEL\n", {"6 1 @2 \"\"", "8 0 @3"}},
        TraceCase{"n_negative", "%%\n#SEL -3\nxx\n", {"6 -2 @2", "9 1 @3 \"xx\"", "8 0 @4"}},
        TraceCase{"s_without_space", "%%\n#SEL 1\n#S\n", {"6 2 @3 \"1\" \"\"", "8 0 @4"}},
        TraceCase{"s_prefix_lines", "%%\n#SEL 2\n#SOUND x,T\n#SEL 1\n", {"6 3 @4 \"2\" \"x\" \"1\"", "8 0 @5"}},
        TraceCase{"text_expanded_target_not", "%%\n@t=Go\n#SEL 1\n#S @t@,@t@\n", {"6 2 @4 \"1\" \"Go\"", "8 0 @5"}},
        TraceCase{"past_end", "%%\n#SEL 3\n#S a,A", {"6 4 @5 \"3\" \"a\" \"Detected Error\" \"Detected Error\"", "8 0 @5"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptHost, SelectChoiceSel)
{
    CScriptEngine e;
    LoadPlain(e, "%%\n#SEL 2\n#S Yes,L_YES\n#S No,L_NO\n#LABEL L_YES\nyes\n#END\n#LABEL L_NO\nno\n");
    EXPECT_EQ(StepLine(e), "6 3 @4 \"2\" \"Yes\" \"No\"");
    EXPECT_EQ(e.GetChoiceTarget(1), "L_YES");
    EXPECT_EQ(e.GetChoiceTarget(2), "L_NO");
    EXPECT_EQ(e.SelectChoice(2), 1);
    EXPECT_EQ(e.GetCurrentLine(), 8);
    EXPECT_EQ(StepLine(e), "9 1 @9 \"no\"");
}

// YNSEL steps as code 26, but GetLastKind reports 6 as for SEL, and SelectChoice acts on it the
// same way.
TEST(ScriptHost, SelectChoiceYnSel)
{
    CScriptEngine e;
    LoadPlain(e, "%%\n#YNSEL 2\n#S Yes,L_YES\n#S No,L_NO\n#LABEL L_YES\nyes\n");
    EXPECT_EQ(StepLine(e), "26 3 @4 \"2\" \"Yes\" \"No\"");
    EXPECT_EQ(e.GetLastKind(), 6);
    EXPECT_EQ(e.SelectChoice(1), 1);
    EXPECT_EQ(StepLine(e), "9 1 @6 \"yes\"");
}

TEST(ScriptHost, SelectChoiceAfterAnotherStepReturnsMinusOne)
{
    CScriptEngine e;
    LoadPlain(e, "%%\n#SEL 1\n#S a,A\nxx\n#LABEL A\naa\n");
    StepLine(e);
    EXPECT_EQ(StepLine(e), "9 1 @4 \"xx\"");
    EXPECT_EQ(e.SelectChoice(1), -1);
    EXPECT_EQ(e.GetCurrentLine(), 5);
}

// Choice 1 targets "NONE", which no line defines, so the call returns 0 and the line stays 4, just
// past the consumed "not s".
TEST(ScriptHost, SelectChoiceUndefinedTargetChangesNothing)
{
    CScriptEngine e;
    LoadPlain(e, "%%\n#SEL 2\n#S a,NONE\nnot s\nafter\n#LABEL\n");
    StepLine(e);
    EXPECT_EQ(e.SelectChoice(1), 0);
    EXPECT_EQ(e.GetCurrentLine(), 4);
    // The "Detected Error" item has the empty target "", which a "#LABEL" line defines here.
    EXPECT_EQ(e.SelectChoice(2), 1);
    EXPECT_EQ(e.GetCurrentLine(), 6);
}

// Only the first comma splits, so the target keeps its leading space and the second comma.
TEST(ScriptHost, ChoiceTargetKeepsEverythingAfterFirstComma)
{
    CScriptEngine e;
    LoadPlain(e, "%%\n#SEL 1\n#S Go east, fast,EAST\n");
    EXPECT_EQ(StepLine(e), "6 2 @3 \"1\" \"Go east\"");
    EXPECT_EQ(e.GetChoiceTarget(1), " fast,EAST");
}

TEST(ScriptHost, ChoiceTargetsKeepOldValuesBeyondN)
{
    CScriptEngine e;
    LoadPlain(e, "%%\n#SEL 2\n#S a,A\n#S b,B\n#SEL 1\n#S c,C\n#LABEL B\nb\n");
    StepLine(e);
    EXPECT_EQ(StepLine(e), "6 2 @6 \"1\" \"c\"");
    EXPECT_EQ(e.GetChoiceTarget(1), "C");
    EXPECT_EQ(e.GetChoiceTarget(2), "B");
    EXPECT_EQ(e.SelectChoice(2), 1);
    EXPECT_EQ(e.GetCurrentLine(), 7);
}

// More than 14 choice lines are consumed and ignored;
// SelectChoice outside 1..14 returns 0 and changes nothing.
TEST(ScriptHost, ChoiceWithMoreThan14Lines)
{
    std::string text = "%%\n#SEL 16\n";
    for (int i = 1; i <= 16; ++i)
        text += "#S c" + std::to_string(i) + ",L" + std::to_string(i) + "\n";
    text += "after\n#LABEL L14\nl14\n#LABEL L15\nl15\n";
    CScriptEngine e;
    LoadPlain(e, text);
    ScriptArgs args;
    int count = 0;
    EXPECT_EQ(e.Step(args, &count), ScriptCode::Sel);
    EXPECT_EQ(count, 15);
    EXPECT_EQ(args[0], "16");
    EXPECT_EQ(args[14], "c14");
    EXPECT_EQ(args[15], "");  // never written
    EXPECT_EQ(e.GetCurrentLine(), 18);
    EXPECT_EQ(e.SelectChoice(15), 0);
    EXPECT_EQ(e.SelectChoice(0), 0);
    EXPECT_EQ(e.SelectChoice(-1), 0);
    EXPECT_EQ(e.GetCurrentLine(), 18);
    EXPECT_EQ(StepLine(e), "9 1 @19 \"after\"");
    // Returns -1 because "after" was the last step, yet the next step still reads "l14", so the
    // jump to L14 happened.
    EXPECT_EQ(e.SelectChoice(14), -1);
    EXPECT_EQ(StepLine(e), "9 1 @21 \"l14\"");
}

TEST(ScriptHost, HugeChoiceCountEndsScript)
{
    CScriptEngine e;
    LoadPlain(e, "%%\n#SEL 2147483647\n#S a,A\n");
    // The count is capped at 15, while consuming that many lines leaves the current line at
    // exactly 2147483647, where the next step returns the end entry.
    EXPECT_EQ(StepLine(e).substr(0, 5), "6 15 ");
    EXPECT_EQ(e.GetCurrentLine(), 2147483647);
    EXPECT_EQ(StepLine(e), "8 0 @2147483647");
}

// A field list with more than 50 fields ignores the excess.
TEST(ScriptHost, FieldListWithMoreThan50Fields)
{
    // Builds "#LAY f,1,...,59", 60 fields; the step keeps 50 (args[49] is "49"), still reports
    // count 5, and the layer values come from fields 1 and 2.
    std::string line = "#LAY f";
    for (int i = 1; i < 60; ++i)
        line += "," + std::to_string(i);
    CScriptEngine e;
    LoadPlain(e, "%%\n" + line + "\nnext\n");
    ScriptArgs args;
    int count = 0;
    EXPECT_EQ(e.Step(args, &count), ScriptCode::Lay);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(args[1], "1");
    EXPECT_EQ(args[49], "49");
    EXPECT_EQ(e.GetLayerX(), 1);
    EXPECT_EQ(e.GetLayerY(), 2);
    EXPECT_EQ(StepLine(e), "9 1 @3 \"next\"");
}

// GetLayerX/Y read fields 1 and 2 while the last kind is LAY or 5 and give -1 otherwise, also
// before any step.
TEST(ScriptHost, LayerValues)
{
    CScriptEngine e;
    LoadPlain(e, "%%\n#LAY face.bmp,120,40\n#PICTURE x\n#SOUND s\n#LAY a\n");
    EXPECT_EQ(e.GetLayerX(), -1);  // last kind 0
    StepLine(e);
    EXPECT_EQ(e.GetLayerX(), 120);
    EXPECT_EQ(e.GetLayerY(), 40);
    StepLine(e);  // #PICTURE: kind 5 still reports the values
    EXPECT_EQ(e.GetLayerX(), 120);
    EXPECT_EQ(e.GetLayerY(), 40);
    StepLine(e);  // #SOUND
    EXPECT_EQ(e.GetLayerX(), -1);
    EXPECT_EQ(e.GetLayerY(), -1);
    StepLine(e);  // "#LAY a": fields "-1"
    EXPECT_EQ(e.GetLayerX(), -1);
    EXPECT_EQ(e.GetLayerY(), -1);
}

// Slots 0 to 4 start at 0, and an index outside them gives -1. FINIT fills slots 0 to 3 with
// atoi-style values, so a missing field "-1" becomes -1, "x8" becomes 0, the fifth field "11" is
// dropped and slot 4 keeps 0.
TEST(ScriptHost, EnemySlots)
{
    CScriptEngine e;
    LoadPlain(e, "%%\n#FINIT 3,0\n#FINIT 7,x8,2,9,11\n");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(e.GetEnemySlot(i), 0);
    EXPECT_EQ(e.GetEnemySlot(5), -1);
    EXPECT_EQ(e.GetEnemySlot(-1), -1);
    StepLine(e);
    EXPECT_EQ(e.GetEnemySlot(0), 3);
    EXPECT_EQ(e.GetEnemySlot(1), 0);
    EXPECT_EQ(e.GetEnemySlot(2), -1);
    EXPECT_EQ(e.GetEnemySlot(3), -1);
    EXPECT_EQ(e.GetEnemySlot(4), 0);
    StepLine(e);
    EXPECT_EQ(e.GetEnemySlot(0), 7);
    EXPECT_EQ(e.GetEnemySlot(1), 0);
    EXPECT_EQ(e.GetEnemySlot(2), 2);
    EXPECT_EQ(e.GetEnemySlot(3), 9);
    EXPECT_EQ(e.GetEnemySlot(4), 0);  // the fifth is never written
}

TEST(ScriptHost, JumpToLabel)
{
    CScriptEngine e;
    LoadPlain(e, "%%\nx\n#LABEL A\naa\n#END\n");
    EXPECT_EQ(e.JumpToLabel("A"), 3);
    EXPECT_EQ(e.GetCurrentLine(), 3);
    EXPECT_EQ(e.JumpToLabel("NONE"), 3);
    EXPECT_EQ(StepLine(e), "9 1 @4 \"aa\"");
    EXPECT_EQ(StepLine(e), "8 0 @4");
    EXPECT_EQ(e.JumpToLabel("NONE"), 4);
    EXPECT_EQ(StepLine(e), "8 0 @4");
}

struct SetLineCase {
    int lines;  // script of `lines` lines
    int set;
    int result;
};

class SetCurrentLineTable : public ::testing::TestWithParam<SetLineCase> {};

TEST_P(SetCurrentLineTable, Clamps)
{
    // Writes lines-1 "x" lines; the empty line after the last line end brings the count to lines,
    // which the ASSERT checks before any clamp is tested.
    std::string text;
    for (int i = 0; i + 1 < GetParam().lines; ++i)
        text += "x\n";
    CScriptEngine e;
    LoadPlain(e, text);
    ASSERT_EQ(e.GetLineCount(), GetParam().lines);
    EXPECT_EQ(e.SetCurrentLine(GetParam().set), GetParam().result);
    EXPECT_EQ(e.GetCurrentLine(), GetParam().result);
}

// Requests clamp to 0..lines-1: 1000 and 120 give 119 for 120 lines, and -5 gives 0.
INSTANTIATE_TEST_SUITE_P(Part23, SetCurrentLineTable,
                         ::testing::Values(SetLineCase{120, 1000, 119}, SetLineCase{120, -5, 0},
                                           SetLineCase{120, 119, 119}, SetLineCase{120, 120, 119},
                                           SetLineCase{120, 0, 0}, SetLineCase{120, 57, 57},
                                           SetLineCase{2, 1, 1}));

// With no lines loaded, any request clamps to 0.
TEST(ScriptHost, SetCurrentLineOnEmptyEngine)
{
    CScriptEngine e;
    EXPECT_EQ(e.SetCurrentLine(5), 0);
}
