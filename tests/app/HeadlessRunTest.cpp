#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include "TestGameFolder.h"

namespace {

struct RunResult {
    int status;
    std::string output;
};

// Runs the real game binary headless on an input file and collects its exit status and stderr.
RunResult RunCorvan(const TestGameFolder& game, const std::string& input, const std::string& extra = "")
{
    game.WriteText("input.txt", input);
    std::string cmd = std::string(CORVAN_BINARY_DIR) + "/bin/corvan --headless --data " + game.Root().string() +
                      " --input " + (game.Root() / "input.txt").string() + " --shots " +
                      (game.Root() / "shots").string() + " " + extra + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    std::string output;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    int raw = pclose(pipe);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, output};
}

} // namespace

TEST(HeadlessRun, ShowsTheLogoThenTheTitleAtTheTimerAndWritesShots)
{
    TestGameFolder game("run");
    game.WriteSolidBitmap("BMP/LOGO.BMP", 800, 625, 10, 200, 30);
    RunResult r = RunCorvan(game,
                            "# boot\n"
                            "expect-mode Boot\n"
                            "shot logo   # the logo\n"
                            "move 5 5\n"
                            "wait 999\n"
                            "expect-mode Boot\n"
                            "wait 1\n"
                            "expect-mode Title\n"
                            "tick 3\n"
                            "click 1 1\n"
                            "key ctrl-down\n"
                            "tick\n"
                            "key ctrl-up\n"
                            "expect-mode Title\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(game.Root() / "shots" / "logo.png"));
}

TEST(HeadlessRun, ExitStatusNamesTheProblem)
{
    TestGameFolder game("runbad");
    struct Case {
        const char* input;
        int status;
        const char* message;
    } cases[] = {
        {"expect-mode Title\n", 1, "expected mode Title"},
        {"tick\nclick 1\n", 2, ":2: malformed line"},
        {"jump 3\n", 2, ":1: malformed line"},
        {"expect-mode Nowhere\n", 2, "malformed"},
        {"key space\n", 2, "malformed"},
        {"close\n", 0, ""},
        {"key esc\nclick 1 1\n", 0, ""},
    };
    for (const Case& c : cases) {
        RunResult r = RunCorvan(game, c.input);
        EXPECT_EQ(r.status, c.status) << c.input << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.input << r.output;
    }
}

TEST(HeadlessRun, CommandLineMistakesExitWithStatusTwo)
{
    TestGameFolder game("runargs");
    RunResult r = RunCorvan(game, "", "--no-such-option");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("--no-such-option"), std::string::npos) << r.output;

    r = RunCorvan(game, "", "--data " + (game.Root() / "nowhere").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("is not a folder"), std::string::npos) << r.output;
}
