// The step procedure, the 36 line rules and their order, control flow, #IF,
// and the loop guard.
#include <gtest/gtest.h>

#include <algorithm>

#include "ScriptTestHelpers.h"

using namespace scripttest;
using V = std::vector<std::string>;

struct TraceCase {
    const char* name;
    std::string text;  // script after the "#" form byte; line 0 is the text up to the first LF
    V trace;           // trace lines until the first code 8
};

// The fixture only carries a TraceCase; every suite instantiated on FlowTable runs the single
// Trace test, named after each case's name.
class FlowTable : public ::testing::TestWithParam<TraceCase> {};

// The whole trace is compared, so an extra or missing step fails just as a wrong one does.
TEST_P(FlowTable, Trace)
{
    EXPECT_EQ(TraceText(GetParam().text), GetParam().trace);
}

// Line rules in table order; each script is line 0 = "%% rule", then the tested line.
INSTANTIATE_TEST_SUITE_P(
    LineRules, FlowTable,
    ::testing::Values(
        TraceCase{"r01_string_assignment", "%%\n@a=1\n", {"8 0 @3"}},
        TraceCase{"r02_jmp_undefined", "%%\n#JMP X\n", {"1 0 @2", "8 0 @3"}},
        TraceCase{"r03_sub_undefined", "%%\n#SUB X\n", {"1 0 @2", "8 0 @3"}},
        TraceCase{"r04_ret_without_sub", "%%\n#RET\n", {"1 0 @2", "8 0 @3"}},
        TraceCase{"r05_ynsel", "%%\n#YNSEL 0\n", {"26 1 @2 \"0\"", "8 0 @3"}},
        TraceCase{"r06_sel", "%%\n#SEL 0\n", {"6 1 @2 \"0\"", "8 0 @3"}},
        TraceCase{"r07_roll", "%%\n#ROLL a b\n", {"14 1 @2 \"a b\"", "8 0 @3"}},
        TraceCase{"r08_wait", "%%\n#WAIT 3\n", {"15 1 @2 \"3\"", "8 0 @3"}},
        TraceCase{"r09_speed", "%%\n#SPEED 2\n", {"16 1 @2 \"2\"", "8 0 @3"}},
        TraceCase{"r10_picture", "%%\n#PICTURE bg.bmp\n", {"5 1 @2 \"bg.bmp\"", "8 0 @3"}},
        TraceCase{"r11_lay", "%%\n#LAY a,1,2\n", {"7 5 @2 \"a\" \"1\" \"2\" \"-1\" \"-1\"", "8 0 @3"}},
        TraceCase{"r12_finit", "%%\n#FINIT 3,0\n", {"25 4 @2 \"3\" \"0\" \"-1\" \"-1\"", "8 0 @3"}},
        TraceCase{"r13_uface", "%%\n#UFACE\n", {"22 2 @2 \"0\" \"0\"", "8 0 @3"}},
        TraceCase{"r14_lface", "%%\n#LFACE a,2\n", {"23 2 @2 \"a\" \"2\"", "8 0 @3"}},
        TraceCase{"r15_fight", "%%\n#FIGHT boss\n", {"11 1 @2 \"boss\"", "8 0 @3"}},
        TraceCase{"r16_comstart", "%%\n#COMSTART x\n", {"24 0 @2", "8 0 @3"}},
        TraceCase{"r17_mstart_extra", "%%\n#MSTART extra\n", {"17 0 @2", "8 0 @3"}},
        TraceCase{"r18_mcont", "%%\n#MCONT\n", {"18 0 @2", "8 0 @3"}},
        TraceCase{"r19_minit", "%%\n#MINIT\n", {"19 0 @2", "8 0 @3"}},
        TraceCase{"r20_repair", "%%\n#REPAIR\n", {"12 1 @2 \"\"", "8 0 @3"}},
        TraceCase{"r21_save", "%%\n#SAVE 1\n", {"13 1 @2 \"1\"", "8 0 @3"}},
        TraceCase{"r22_music", "%%\n#MUSIC a.mid\n", {"4 1 @2 \"a.mid\"", "8 0 @3"}},
        TraceCase{"r23_sound_two_spaces", "%%\n#SOUND  a.wav\n", {"3 1 @2 \" a.wav\"", "8 0 @3"}},
        TraceCase{"r24_end_stays", "%%\n#END\nx\n", {"8 0 @1"}},
        TraceCase{"r25_label", "%%\n#LABEL A\n", {"8 0 @3"}},
        TraceCase{"r26_hashhash", "%%\n## A\n", {"8 0 @3"}},
        TraceCase{"r27_comment", "%%\n%% c\n%%\n", {"8 0 @4"}},
        TraceCase{"r28_int_assignment", "%%\n#$x=1\n", {"8 0 @3"}},
        TraceCase{"r29_alias", "%%\n#ALIAS a,b\n", {"8 0 @3"}},
        TraceCase{"r30_if_undefined", "%%\n#IF 1>0,A,B\n", {"1 0 @2", "8 0 @3"}},
        TraceCase{"r31_unrecognised", "%%\n#FOO bar\n", {"1 1 @2 \"#FOO bar\"", "8 0 @3"}},
        TraceCase{"r31_unrecognised_no_expansion", "%%\n@v=Q\n#X @v@\n", {"1 1 @3 \"#X @v@\"", "8 0 @4"}},
        TraceCase{"r31_two_bytes", "%%\n#x\n", {"1 1 @2 \"#x\"", "8 0 @3"}},
        TraceCase{"r32_empty_command", "%%\n#\n", {"8 0 @3"}},
        TraceCase{"r33_upper_speech", "%%\n'Arn Hello there\n", {"20 2 @2 \"Arn\" \"Hello there\"", "8 0 @3"}},
        TraceCase{"r34_lower_speech", "%%\n,Bo Hi\n", {"21 2 @2 \"Bo\" \"Hi\"", "8 0 @3"}},
        TraceCase{"r35_blank_one_byte", "%%\nx\n\n", {"8 0 @4"}},
        TraceCase{"r35_blank_one_percent", "%%\n%\n", {"8 0 @3"}},
        TraceCase{"r36_narration", "%%\nhello\n", {"9 1 @2 \"hello\"", "8 0 @3"}},
        TraceCase{"r36_two_bytes", "%%\nab\n", {"9 1 @2 \"ab\"", "8 0 @3"}},
        TraceCase{"r36_single_percent_text", "%%\n%x\n", {"9 1 @2 \"%x\"", "8 0 @3"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Prefix matching and rule order.
INSTANTIATE_TEST_SUITE_P(
    RuleOrder, FlowTable,
    ::testing::Values(
        TraceCase{"ending_is_end", "%%\n#ENDING\n", {"8 0 @1"}},
        TraceCase{"select_is_sel", "%%\n#SELECT 0\n", {"6 1 @2 \"0\"", "8 0 @3"}},
        TraceCase{"return_is_ret", "%%\n#RETURN\n", {"1 0 @2", "8 0 @3"}},
        TraceCase{"leading_space_narration", "%%\n #JMP A\n#LABEL A\n", {"9 1 @2 \" #JMP A\"", "8 0 @4"}},
        TraceCase{"lowercase_narration", "%%\n#jmp A\n", {"1 1 @2 \"#jmp A\"", "8 0 @3"}},
        TraceCase{"s_line_alone", "%%\n#S Yes,L\n", {"1 1 @2 \"#S Yes,L\"", "8 0 @3"}},
        TraceCase{"labelx_is_label", "%%\n#LABELX\n", {"8 0 @3"}},
        TraceCase{"hashhash_before_comment", "%%\n##x\n", {"8 0 @3"}},
        TraceCase{"ifx_is_if", "%%\n#IFFY\n", {"1 0 @2", "8 0 @3"}},
        TraceCase{"alias_prefix", "%%\n#ALIASED\n", {"8 0 @3"}},
        TraceCase{"dollar_prefix", "%%\n#$\n", {"8 0 @3"}},
        TraceCase{"picturex", "%%\n#PICTUREX y\n", {"5 1 @2 \"y\"", "8 0 @3"}},
        TraceCase{"soundx_no_space", "%%\n#SOUNDX\n", {"3 1 @2 \"\"", "8 0 @3"}},
        TraceCase{"at_line_one_byte", "%%\n@\n", {"8 0 @3"}},
        TraceCase{"apostrophe_alone", "%%\n'\n", {"20 2 @2 \"\" \"\"", "8 0 @3"}},
        TraceCase{"comma_alone", "%%\n,\n", {"21 2 @2 \"\" \"\"", "8 0 @3"}},
        TraceCase{"line0_is_a_line", "#END\n", {"8 0 @0"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Jumps, calls, returns.
INSTANTIATE_TEST_SUITE_P(
    ControlFlow, FlowTable,
    ::testing::Values(
        TraceCase{"jmp_inline", "%%\n#JMP A\nskipped\n#LABEL A\nafter\n", {"9 1 @5 \"after\"", "8 0 @6"}},
        TraceCase{"jmp_backward_then_end", "%%\n#LABEL A\nx1\n#JMP B\n#LABEL B\n#END\n",
                  {"9 1 @3 \"x1\"", "8 0 @5"}},
        TraceCase{"jmp_hashhash", "%%\n#JMP ch 1\nno\n## ch 1\nyes\n", {"9 1 @5 \"yes\"", "8 0 @6"}},
        TraceCase{"jmp_to_line0_label", "#LABEL A\n#JMP A\nzz\n", {"1 0 @2", "9 1 @3 \"zz\"", "8 0 @4"}},
        TraceCase{"jmp_two_spaces", "%%\n#JMP  X\n#LABEL X\nqq\n", {"1 0 @2", "9 1 @4 \"qq\"", "8 0 @5"}},
        TraceCase{"jmp_empty_name", "%%\n#JMP\nno\n#LABEL\nyes\n", {"9 1 @5 \"yes\"", "8 0 @6"}},
        TraceCase{"sub_ret", "%%\n#SUB A\nback\n#END\n#LABEL A\nin\n#RET\n",
                  {"9 1 @6 \"in\"", "9 1 @3 \"back\"", "8 0 @3"}},
        TraceCase{"sub_undefined_sets_slot", "%%\n#SUB NONE\nxx\n#RET\nyy\n",
                  {"1 0 @2", "9 1 @3 \"xx\"", "9 1 @3 \"xx\"", "1 0 @4", "9 1 @5 \"yy\"", "8 0 @6"}},
        TraceCase{"nested_sub_single_slot",
                  "%%\n#SUB A\nend\n#END\n#LABEL A\n#SUB B\na2\n#RET\n#LABEL B\nb1\n#RET\n",
                  {"9 1 @10 \"b1\"", "9 1 @7 \"a2\"", "1 0 @8", "9 1 @10 \"b1\"", "1 0 @11", "8 0 @12"}},
        TraceCase{"ret_twice", "%%\n#SUB A\n#RET\nzz\n#LABEL A\n#RET\n", {"1 0 @3", "9 1 @4 \"zz\"", "1 0 @6", "8 0 @7"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Conditions.
INSTANTIATE_TEST_SUITE_P(
    If, FlowTable,
    ::testing::Values(
        TraceCase{"ge_true", "%%\n#$x=3\n#IF $x>=3,HIGH,LOW\n#LABEL HIGH\nhigh\n#END\n#LABEL LOW\nlow\n",
                  {"9 1 @5 \"high\"", "8 0 @5"}},
        TraceCase{"ge_false", "%%\n#$x=2\n#IF $x>=3,HIGH,LOW\n#LABEL HIGH\nhigh\n#END\n#LABEL LOW\nlow\n",
                  {"9 1 @8 \"low\"", "8 0 @9"}},
        TraceCase{"spaces_removed", "%%\n#$x=1\n#IF $x == 1 , A , B\n#LABEL A\naa\n#END\n#LABEL B\nbb\n",
                  {"9 1 @5 \"aa\"", "8 0 @5"}},
        TraceCase{"no_operator", "%%\n#$x=1\n#IF $x,A,B\n#LABEL A\naa\n#END\n#LABEL B\nbb\n",
                  {"9 1 @8 \"bb\"", "8 0 @9"}},
        TraceCase{"operator_at_0", "%%\n#IF ==1,A,B\n#LABEL A\naa\n#END\n#LABEL B\nbb\n",
                  {"9 1 @7 \"bb\"", "8 0 @8"}},
        TraceCase{"single_equals", "%%\n#$x=1\n#IF $x=1,A,B\n#LABEL A\naa\n#END\n#LABEL B\nbb\n",
                  {"9 1 @8 \"bb\"", "8 0 @9"}},
        TraceCase{"empty_else_true", "%%\n#IF 5>3,A,\n#LABEL A\naa\n", {"9 1 @4 \"aa\"", "8 0 @5"}},
        TraceCase{"empty_else_false", "%%\n#IF 3>5,A,\nnn\n#LABEL A\naa\n",
                  {"1 0 @2", "9 1 @3 \"nn\"", "9 1 @5 \"aa\"", "8 0 @6"}},
        TraceCase{"empty_else_defined", "%%\n#IF 3>5,A,\nnn\n#LABEL\nee\n", {"9 1 @5 \"ee\"", "8 0 @6"}},
        TraceCase{"else_keeps_commas", "%%\n#IF 0>1,A,B,C\n#LABEL B,C\nbc\n", {"9 1 @4 \"bc\"", "8 0 @5"}},
        TraceCase{"le", "%%\n#IF 3<=3,A,B\n#LABEL A\naa\n", {"9 1 @4 \"aa\"", "8 0 @5"}},
        TraceCase{"ne", "%%\n#IF 3!=4,A,B\n#LABEL A\naa\n", {"9 1 @4 \"aa\"", "8 0 @5"}},
        TraceCase{"lt", "%%\n#IF -2<1,A,B\n#LABEL A\naa\n", {"9 1 @4 \"aa\"", "8 0 @5"}},
        TraceCase{"gt_false", "%%\n#IF 1>1,A,B\n#LABEL B\nbb\n", {"9 1 @4 \"bb\"", "8 0 @5"}},
        // Every operator's first occurrence is at position 0 (">=" and ">"), so none is chosen: else.
        TraceCase{"ge_at_0_then_gt", "%%\n#IF >=>=1,A,B\n#LABEL B\nbb\n", {"9 1 @4 \"bb\"", "8 0 @5"}},
        // ">=" is tried before ">": «2>1>=1» uses ">=" at 3: left «2>1» (2), right 1 -> true.
        TraceCase{"operator_choice_order", "%%\n#IF 2>1>=1,A,B\n#LABEL A\naa\n", {"9 1 @4 \"aa\"", "8 0 @5"}},
        TraceCase{"no_comma_at_all", "%%\n#IF 1>0\n#LABEL\nee\n", {"9 1 @4 \"ee\"", "8 0 @5"}},
        TraceCase{"short_line", "%%\n#IF\n", {"1 0 @2", "8 0 @3"}},
        TraceCase{"keyword_glued", "%%\n#IFX1>0,A,B\n#LABEL A\naa\n", {"9 1 @4 \"aa\"", "8 0 @5"}},
        TraceCase{"signed_compare", "%%\n#$x=-1\n#IF $x<0,A,B\n#LABEL A\naa\n", {"9 1 @5 \"aa\"", "8 0 @6"}},
        TraceCase{"unset_named_is_0", "%%\n#IF $nope==0,A,B\n#LABEL A\naa\n", {"9 1 @4 \"aa\"", "8 0 @5"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptFlow, FirstLineLosesItsFirstByte)
{
    CScriptEngine e;
    // With no LF after "xy" there are just two lines, and the End reports @2.
    e.LoadFromMemory("#END\nxy");
    EXPECT_EQ(Trace(e), (V{"9 1 @1 \"END\"", "9 1 @2 \"xy\"", "8 0 @2"}));
}

TEST(ScriptFlow, EndStaysOnItsLine)
{
    CScriptEngine e;
    LoadPlain(e, "%%\n#END\nx");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(StepLine(e), "8 0 @1");
    // GetLastKind gives the code of the last step, the same 8 the traces show for End.
    EXPECT_EQ(e.GetLastKind(), 8);
}

TEST(ScriptFlow, StepSetsCountToZeroAndLeavesArgsAtEnd)
{
    CScriptEngine e;
    LoadPlain(e, "x");
    e.SetCurrentLine(1);
    ScriptArgs args;
    args[0] = "keep";
    int count = 7;
    e.Step(args, &count);  // line 1 is "" -> blank -> past end
    EXPECT_EQ(count, 0);
    // An engine with nothing loaded returns End and leaves args alone; count was already 0 from
    // the first Step, so it shows nothing here.
    CScriptEngine empty;
    args[0] = "untouched";
    EXPECT_EQ(empty.Step(args, &count), ScriptCode::End);
    EXPECT_EQ(args[0], "untouched");
    EXPECT_EQ(count, 0);
}

TEST(ScriptFlow, InlineStatementsClearArg0AndLeaveTheRest)
{
    CScriptEngine e;
    LoadPlain(e, "%%\n#JMP NONE");
    ScriptArgs args;
    args[0] = "a";
    args[1] = "b";
    int count = 5;
    // An undefined #JMP is an inline statement: Step returns Continue, empties only args[0] and
    // sets count to 0.
    EXPECT_EQ(e.Step(args, &count), ScriptCode::Continue);
    EXPECT_EQ(args[0], "");
    EXPECT_EQ(args[1], "b");
    EXPECT_EQ(count, 0);
}

TEST(ScriptFlow, LongCommentBlockPassesIteratively)
{
    std::string text;
    for (int i = 0; i < 200000; ++i)
        text += "%% comment\n";
    text += "done\n";
    CScriptEngine e;
    LoadPlain(e, text);
    EXPECT_EQ(StepLine(e), "9 1 @200001 \"done\"");
}

// Plays the script as a scene does: a run of steps until a line the player is waited for,
// a fresh run after it. Returns the code that ended the last run (End, or Text after `runs`).
ScriptCode PlayRuns(CScriptEngine& e, int runs)
{
    ScriptArgs args;
    int count = 0;
    for (int run = 0; run < runs; ++run) {
        // Each run opens with BeginRun, as a scene does after the player answers.
        e.BeginRun();
        for (;;) {
            const ScriptCode code = e.Step(args, &count);
            // End finishes the whole play at once, Text ends only this run, and any other code
            // keeps stepping.
            if (code == ScriptCode::End)
                return code;
            if (code == ScriptCode::Text)
                break;
        }
    }
    return ScriptCode::Text;
}

struct RunawayCase {
    const char* name;
    std::string text;  // after line 0's comment
    // The label the runaway report must name.
    std::string label;
};

class RunawayTable : public ::testing::TestWithParam<RunawayCase> {};

// A loop that never reaches a line the player is waited for ends the scene, whatever the
// host is handed on the way, and says which label it went round.
TEST_P(RunawayTable, EndsTheSceneAndNamesTheLoop)
{
    CScriptEngine e;
    LoadPlain(e, "%%\n" + GetParam().text);
    // A single run must come back with End instead of stepping forever.
    EXPECT_EQ(PlayRuns(e, 1), ScriptCode::End);
    const std::optional<CScriptEngine::Runaway> runaway = e.TakeRunaway();
    ASSERT_TRUE(runaway.has_value());
    EXPECT_EQ(runaway->label, GetParam().label);
    EXPECT_TRUE(runaway->looped);
    EXPECT_GT(runaway->line, 0);
    EXPECT_LT(runaway->line, e.GetLineCount());
    EXPECT_FALSE(e.TakeRunaway().has_value()) << "handed out once";
}

// Each loop goes round through a different kind of line, none of which waits for the player. The
// kinds are inline statements alone, music, a picture under a ## label, an unknown command, an
// undefined jump, and faces and sound closed by an #IF that sends both ways to L.
INSTANTIATE_TEST_SUITE_P(
    Loops, RunawayTable,
    ::testing::Values(RunawayCase{"inline_only", "#LABEL L\n#$n=$n+1\n#JMP L\n", "L"},
                      RunawayCase{"music", "#LABEL L\n#MUSIC x.mid\n#JMP L\n", "L"},
                      RunawayCase{"picture", "## TOP\n#PICTURE a.bmp\n#JMP TOP\n", "TOP"},
                      RunawayCase{"unknown_command", "#LABEL L\n#FOO\n#JMP L\n", "L"},
                      RunawayCase{"undefined_jump", "#LABEL L\n#JMP NOWHERE\n#JMP L\n", "L"},
                      RunawayCase{"face_and_sound", "#LABEL L\n#UFACE 1,1\n#SOUND a.wav\n#IF 1==1,L,L\n", "L"}),
    [](const ::testing::TestParamInfo<RunawayCase>& info) { return std::string(info.param.name); });

// The narration on every round ends each run with Text, so 50000 runs pass without a runaway
// report.
TEST(ScriptRunaway, ALoopThatWaitsForThePlayerRunsOn)
{
    CScriptEngine e;
    LoadPlain(e, "%%\n#LABEL L\n#MUSIC x.mid\nsay it again\n#JMP L\n");
    EXPECT_EQ(PlayRuns(e, 50000), ScriptCode::Text);
    EXPECT_FALSE(e.TakeRunaway().has_value());
}

TEST(ScriptRunaway, TheLimitCountsLinesAndWeighsHostLines)
{
    // 999,999 comments after line 0's comment, then narration: exactly the limit of lines.
    std::string text = "%%\n";
    for (int i = 0; i < CScriptEngine::kMaxRunSteps - 2; ++i)
        text += "%%\n";
    text += "ok\n";
    CScriptEngine e;
    LoadPlain(e, text);
    EXPECT_EQ(StepLine(e), "9 1 @1000000 \"ok\"");
    // One more comment line: the narration is the first line past the limit.
    CScriptEngine f;
    LoadPlain(f, "%%\n" + text);
    EXPECT_EQ(StepLine(f), "8 0 @1000000");
    ASSERT_TRUE(f.TakeRunaway().has_value());

    // Each line handed to the host weighs as much as kHostLineSteps plain lines.
    CScriptEngine g;
    g.SetStepLimit(3 * CScriptEngine::kHostLineSteps);
    LoadPlain(g, "#MUSIC a\n#MUSIC b\n#MUSIC c\n#MUSIC d\n");
    EXPECT_EQ(StepLine(g), "4 1 @1 \"a\"");
    EXPECT_EQ(StepLine(g), "4 1 @2 \"b\"");
    EXPECT_EQ(StepLine(g), "4 1 @3 \"c\"");
    EXPECT_EQ(StepLine(g), "8 0 @3");
    EXPECT_EQ(g.TakeRunaway()->line, 3);
    // The End started a new run: the script goes on from where it stopped.
    EXPECT_EQ(StepLine(g), "4 1 @4 \"d\"");
}
