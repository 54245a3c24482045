// End-to-end: `corvan-tool sin trace|decode|encode` through the built binary.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ScriptTestHelpers.h"
#include "support/RunProgram.h"

namespace fs = std::filesystem;
using scripttest::Complement;

namespace {

ProgramResult RunTool(const std::string& args)
{
    // Uses RunCorvanTool's default second argument; the tests that read error messages call it
    // directly with true.
    return RunCorvanTool(args);
}

// Each test gets its own folder under the system temp directory, named from the process id and the
// test name, so concurrent runs and separate tests never share files; TearDown removes the folder
// with everything in it.
class SinTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() /
               ("corvan_sin_tool_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Writes in binary mode, so CR, LF and high bytes reach the file unchanged; an earlier file of
    // that name is truncated, and the path is returned for the command line.
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const fs::path p = dir_ / name;
        std::ofstream o(p, std::ios::binary);
        o << bytes;
        return p.string();
    }
    // Reads the whole file back as bytes; a file that cannot be opened gives an empty string.
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    fs::path dir_;
};

}  // namespace

// The documented example: the script whose text is «%%% c», «#JMP GO», «#LABEL GO», «hello».
// Its first byte "%" is not "#", so the file is stored complemented.
TEST_F(SinTool, IssueExample)
{
    const std::string f = Write("ex.sin", Complement("%%% c\n#JMP GO\n#LABEL GO\nhello\n"));
    const ProgramResult r = RunTool("sin trace " + f);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "9 1 @4 \"hello\"\n8 0 @5\n");
    // The same lines in the plain form.
    const std::string g = Write("ex_plain.sin", "#%% c\n#JMP GO\n#LABEL GO\nhello\n");
    // The plain form has "#" where the decoded file has its first "%", and it traces the same.
    EXPECT_EQ(RunTool("sin trace " + g).out, "9 1 @4 \"hello\"\n8 0 @5\n");
}

TEST_F(SinTool, ChoicesSetsAndVars)
{
    const std::string f = Write("c.sin",
                                "#%% scene\n"
                                "#LABEL START\n"
                                "#SEL 2\n"
                                "#S Yes,L_YES\n"
                                "#S No,L_NO\n"
                                "#LABEL L_YES\n"
                                "#$10=$10+5\n"
                                "#LABEL L_NO\n"
                                "#YNSEL 1\n"
                                "#S ok,NONE\n"
                                "#LAY bg.bmp,12,34\n"
                                "#FINIT 3,4\n"
                                "'Arn \"Hi\" \\o/ \x82\xa0 @10@\n"
                                "#END\n");
    // The trace starts at the label START, and the two --choose values answer the two selections
    // in order. The --set values are in their cells before the run, and --vars adds the var lines
    // after the trace.
    const ProgramResult r = RunTool("sin trace " + f + " --label START --choose 1 --choose 7 --set 10=2 --set 1023=-1 --vars");
    EXPECT_EQ(r.status, 0);
    // Choosing 1 takes "Yes", so L_YES adds 5 to the 2 set for $10 and "@10@" reads 7. Arguments
    // that #LAY and #FINIT lack come back as "-1". The text's quotes, backslash and bytes outside
    // 0x20..0x7E are escaped, and #END ends at its own line, 13.
    EXPECT_EQ(r.out,
              "6 3 @5 \"2\" \"Yes\" \"No\"\n"
              "select 1 1 @6\n"
              "26 2 @10 \"1\" \"ok\"\n"
              "select 7 0 @10\n"
              "7 5 @11 \"bg.bmp\" \"12\" \"34\" \"-1\" \"-1\" layer=12,34\n"
              "25 4 @12 \"3\" \"4\" \"-1\" \"-1\" enemies=3,4,-1,-1\n"
              "20 2 @13 \"Arn\" \"\\\"Hi\\\" \\\\o/ \\x82\\xa0 7\"\n"
              "8 0 @13\n"
              "var 10 7\n"
              "var 1023 -1\n");
}

TEST_F(SinTool, MaxSteps)
{
    const std::string f = Write("loop.sin", "#%%\n#LABEL A\nxx\n#JMP A\n");
    // Each step goes round the loop once and stops at "xx"; with a limit of 3 the trace stops
    // after three such steps and says so.
    EXPECT_EQ(RunTool("sin trace " + f + " --max-steps 3").out,
              "9 1 @3 \"xx\"\n9 1 @3 \"xx\"\n9 1 @3 \"xx\"\nmax-steps\n");
    // The option may come before the file, and 0 allows no step at all.
    EXPECT_EQ(RunTool("sin trace --max-steps 0 " + f).out, "max-steps\n");
}

// An endless inline loop ends the step with code 8.
TEST_F(SinTool, EndlessInlineLoopEnds)
{
    const std::string f = Write("loop.sin", "#%%\n#LABEL A\nx\n#JMP A\n");
    const ProgramResult r = RunTool("sin trace " + f);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "8 0 @2\n");  // the millionth line is a jump back, to line 2
}

TEST_F(SinTool, ExitStatus)
{
    const std::string f = Write("a.sin", "#x\n");
    EXPECT_EQ(RunTool("sin trace " + f).status, 0);
    // A file that cannot be read exits 1. Every misuse of the command line below exits 2: an
    // unknown option, a --set slot outside 1..1023 or without "=", --choose without a value, a
    // negative step limit, two files, or a missing or unknown command.
    EXPECT_EQ(RunTool("sin trace " + (dir_ / "missing.sin").string()).status, 1);
    EXPECT_EQ(RunTool("sin trace " + f + " --bogus").status, 2);
    EXPECT_EQ(RunTool("sin trace " + f + " --set 0=1").status, 2);
    EXPECT_EQ(RunTool("sin trace " + f + " --set 1024=1").status, 2);
    EXPECT_EQ(RunTool("sin trace " + f + " --set 5").status, 2);
    EXPECT_EQ(RunTool("sin trace " + f + " --choose").status, 2);
    EXPECT_EQ(RunTool("sin trace " + f + " --max-steps -1").status, 2);
    EXPECT_EQ(RunTool("sin trace " + f + " " + f).status, 2);
    EXPECT_EQ(RunTool("sin trace").status, 2);
    EXPECT_EQ(RunTool("sin").status, 2);
    EXPECT_EQ(RunTool("sin frobnicate").status, 2);
    EXPECT_EQ(RunTool("sin decode").status, 2);
    EXPECT_EQ(RunTool("sin --help").status, 0);
}

TEST_F(SinTool, DecodeEncodeRoundTrip)
{
    std::string stored = Complement("%%% c\r\n#JMP GO\r\n\x82\xa0\r\n");
    // These bytes are appended as stored, not complemented, so decode followed by encode must
    // carry any byte value, and the CRLF line ends, through unchanged.
    stored += '\xff';
    stored += std::string("\x00\x01\xfe", 3);
    const std::string f = Write("s.sin", stored);
    const std::string plain = (dir_ / "s.txt").string();
    const std::string back = (dir_ / "s2.sin").string();
    ASSERT_EQ(RunTool("sin decode " + f + " -o " + plain).status, 0);
    // Decoding complements each byte back, so the text opens with the original first line and its
    // CRLF.
    EXPECT_EQ(Read(plain).substr(0, 7), "%%% c\r\n");
    ASSERT_EQ(RunTool("sin encode " + plain + " -o " + back).status, 0);
    EXPECT_EQ(Read(back), stored);
    // Without -o the result goes to standard output.
    EXPECT_EQ(RunTool("sin encode " + plain).out, stored);

    const std::string p = Write("p.sin", "#LABEL A\nhello\n");
    const std::string enc = (dir_ / "p.enc").string();
    ASSERT_EQ(RunTool("sin encode " + p + " -o " + enc).status, 0);
    // A file that starts with "#" is encoded by complementing every byte, and decoding restores
    // it.
    EXPECT_EQ(Read(enc), Complement("#LABEL A\nhello\n"));
    EXPECT_EQ(RunTool("sin decode " + enc).out, "#LABEL A\nhello\n");
    // The engine reads the encoded file as the same lines.
    EXPECT_EQ(RunTool("sin trace " + enc).out, RunTool("sin trace " + p).out);
}

TEST_F(SinTool, RefusesToOverwriteInput)
{
    const std::string stored = Complement("%x\n");
    const std::string f = Write("s.sin", stored);
    // Each refusal exits 1 and leaves the input as it was; the spelling through "/./" is refused
    // too, so the check does not rest on the path text alone.
    EXPECT_EQ(RunTool("sin decode " + f + " -o " + f).status, 1);
    EXPECT_EQ(RunTool("sin decode " + f + " -o " + (dir_ / "." / "s.sin").string()).status, 1);
    EXPECT_EQ(Read(f), stored);
    const std::string p = Write("p.txt", "#a\n");
    EXPECT_EQ(RunTool("sin encode " + p + " -o " + p).status, 1);
    EXPECT_EQ(Read(p), "#a\n");
}

TEST_F(SinTool, RefusesWrongForm)
{
    const std::string p = Write("p.sin", "#a\n");
    EXPECT_EQ(RunTool("sin decode " + p).status, 1);  // already plain
    const std::string c = Write("c.sin", Complement("#a\n"));
    EXPECT_EQ(RunTool("sin encode " + c).status, 1);  // would begin with "#"
    // A missing input also exits 1.
    EXPECT_EQ(RunTool("sin decode " + (dir_ / "none").string()).status, 1);
}

// An unknown label is an error that says why, when the script shows a likely reason.
TEST_F(SinTool, UnknownTraceLabelExitsTwoAndSaysWhy)
{
    const std::string f = Write("labels.sin", "#%% c\n##NAMED\n#LABEL Shop\nhello\n");
    struct Case {
        const char* label;
        int status;
        const char* said;  // in the error stream; empty for none
    } cases[] = {
        {"Shop", 0, ""},
        {"NO_SUCH", 2, "has no label \"NO_SUCH\""},
        {"NAMED", 2, "write \"## NAMED\""},
        {"SHOP", 2, "letter case"},
    };
    for (const Case& c : cases) {
        // With true, r.out also holds what the tool writes to its error stream, which the hint
        // checks read.
        const ProgramResult r = RunCorvanTool("sin trace " + f + " --label " + c.label, true);
        EXPECT_EQ(r.status, c.status) << c.label << "\n" << r.out;
        // In the first case said is empty and find("") returns 0, so only the exit status is
        // checked there.
        EXPECT_NE(r.out.find(c.said), std::string::npos) << c.label << "\n" << r.out;
    }
}

// UTF-8 in, code page 936 out; a line the reader would misread or the code page cannot hold is
// refused with its line, and nothing is written.
TEST_F(SinTool, ToGameConvertsOrRefusesByLine)
{
    const std::string good = Write("good.sin", "#%% 村口\n#LABEL START\n,张 你好。\n#S 先去码头 ,ASK\n");
    const std::string out = (dir_ / "out.sin").string();
    ProgramResult r = RunCorvanTool("sin to-game " + good + " " + out, true);
    ASSERT_EQ(r.status, 0) << r.out;
    // Only the UTF-8 text changes, to its code page 936 bytes; the ASCII commands, spaces, commas
    // and LFs are kept.
    EXPECT_EQ(Read(out), "#%% \xB4\xE5\xBF\xDA\n#LABEL START\n,\xD5\xC5 \xC4\xE3\xBA\xC3\xA1\xA3\n"
                         "#S \xCF\xC8\xC8\xA5\xC2\xEB\xCD\xB7 ,ASK\n");

    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> said;  // each in the error stream
    } cases[] = {
        {"a swallowed line end", "#%% 商店\n#LABEL SHOP_START\n", {":1: ", "line end swallowed"}},
        {"a speaker who cannot speak", "#%% x\n,村民 你好\n", {":2: ", "speaker name"}},
        {"a lost choice label", "#%% x\n#S 先去码头问问老渔夫,ASK_FISHER\n", {":2: ", "ASK_FISHER"}},
        {"a character the code page lacks", "#%% x\n\xE2\x80\xA2 one\n", {":2: ", "\xE2\x80\xA2", "\xC2\xB7"}},
        {"text that is not UTF-8", "#%% x\nab\xC9\xCC\n", {":2: ", "not UTF-8"}},
        {"a first byte other than #", "%% x\n", {":1: ", "first byte"}},
    };
    for (const Case& c : cases) {
        // Both paths are reused for every case: Write truncates the source, and because a refused
        // run creates no target, the check below sees only this case.
        const std::string src = Write("bad.sin", c.text);
        const std::string target = (dir_ / "bad-out.sin").string();
        r = RunCorvanTool("sin to-game " + src + " " + target, true);
        // Each bad input is refused with exit 1 and a message that names its line as ":N: ",
        // counted from 1, while trace lines count from 0.
        EXPECT_EQ(r.status, 1) << c.name << "\n" << r.out;
        for (const std::string& s : c.said)
            EXPECT_NE(r.out.find(s), std::string::npos) << c.name << ": " << s << "\n" << r.out;
        EXPECT_FALSE(fs::exists(target)) << c.name;
    }
    // Without a target path the command is a usage error and exits 2.
    EXPECT_EQ(RunCorvanTool("sin to-game " + good).status, 2);
}
