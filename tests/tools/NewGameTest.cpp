#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/RunProgram.h"

namespace fs = std::filesystem;

namespace {

// A folder for one test, removed at the end.
class Scratch {
public:
    explicit Scratch(const std::string& tag)
        : m_root(fs::temp_directory_path() / ("corvan-new-" + tag + "-" + std::to_string(::getpid())))
    {
        fs::remove_all(m_root);
        fs::create_directories(m_root);
    }
    ~Scratch() { fs::remove_all(m_root); }
    fs::path operator/(const std::string& name) const { return m_root / name; }

private:
    fs::path m_root;
};

struct Playthrough {
    const char* lang;
    const char* choice;  // the answer of the opening question
    const char* branch;  // a text of the branch it leads to
    const char* ending;  // a text of the ending the flag picks
};

// The new game lints clean and plays from the title to the staff roll, both branches, in
// both languages, picked by meaning (choose, menu) and checked by what the game drew.
TEST(NewGame, LintsCleanAndPlaysFromTheTitleToTheStaffRoll)
{
    const Playthrough kCases[] = {
        {"zh", "1", "森林里很安静", "结局一"},
        {"en", "2", "The castle is busy", "Ending two"},
    };
    for (const Playthrough& c : kCases) {
        SCOPED_TRACE(c.lang);
        Scratch scratch(c.lang);
        const fs::path game = scratch / "game";
        ProgramResult made = RunCorvanTool("new " + game.string() + " --lang " + c.lang, true);
        ASSERT_EQ(made.status, 0) << made.out;
        EXPECT_TRUE(fs::exists(game / "README.md"));

        ProgramResult lint = RunCorvanTool("lint " + game.string(), true);
        EXPECT_EQ(lint.status, 0) << lint.out;
        EXPECT_EQ(lint.out, "");

        const fs::path input = scratch / "play.txt";
        std::ofstream(input) << "wait 1000\nexpect-mode Title\nclick 600 330\nexpect-mode Scene\n"
                             << "tick 20\nclick 400 500\ntick 20\nclick 400 500\ntick 20\nclick 400 500\ntick 20\n"
                             << "choose " << c.choice << "\ntick 20\nexpect-text " << c.branch << "\n"
                             << "click 400 500\ntick 20\nclick 400 500\ntick 20\nexpect-mode CommandTurn\n"
                             << "menu SHURYOU\ntick 20\nmenu SHURYOU\ntick 20\nmenu SHURYOU\ntick 20\n"
                             << "expect-text " << c.ending << "\nclick 400 500\ntick 20\nexpect-mode StaffRoll\n";
        ProgramResult play = RunCorvanHeadless("--data " + game.string() + " --input " + input.string());
        EXPECT_EQ(play.status, 0) << play.out;
    }
}

TEST(NewGame, NeverWritesOverAFolderThatHoldsSomething)
{
    Scratch scratch("kept");
    const fs::path game = scratch / "game";
    fs::create_directories(game);
    std::ofstream(game / "notes.txt") << "mine";
    ProgramResult r = RunCorvanTool("new " + game.string(), true);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("not an empty folder"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(game / "SIN"));

    for (const std::string& args : {std::string("new"), "new " + game.string() + " --lang fr", std::string("new a b")}) {
        ProgramResult bad = RunCorvanTool(args, true);
        EXPECT_EQ(bad.status, 2) << args << "\n" << bad.out;
        EXPECT_NE(bad.out.find("usage: corvan-tool new"), std::string::npos) << args;
    }
}

} // namespace
