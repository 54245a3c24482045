/*
 * Runs the built game binary headless against small game folders and input scripts, and checks its
 * exit status, its output and the files it writes. Each test writes the folder's files and an
 * input script, launches through RunCorvan or RunCorvanOn, and reads the status and output from
 * the RunResult. The tests expect status 0 for a finished run and 1 for a failed expectation, an
 * unplayable folder or an input that cannot be read. They expect status 2 for a malformed input
 * line or a command-line mistake. Later tests cover F12 pictures, the choose, menu and expect-text
 * steps, and the load list, using the demo folder built with the project.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "TestGameFolder.h"
#include "data/SaveSlots.h"
#include "support/RunProgram.h"

namespace {

using RunResult = ProgramResult;

// Runs the real game binary headless on an input file and collects its exit status and stderr.
RunResult RunCorvanOn(const std::string& gameDir, const std::filesystem::path& input, const std::string& extra)
{
    // Shots always go to a "shots" folder beside the input file, so tests find them under the game
    // root. Extra options come last in the command line.
    return RunCorvanHeadless("--data " + gameDir + " --input " + input.string() + " --shots " +
                             (input.parent_path() / "shots").string() + " " + extra);
}

RunResult RunCorvan(const TestGameFolder& game, const std::string& input, const std::string& extra = "")
{
    // Each call rewrites input.txt, so a loop of runs in one folder replaces the script every
    // time.
    game.WriteText("input.txt", input);
    return RunCorvanOn(game.Root().string(), game.Root() / "input.txt", extra);
}

} // namespace

TEST(HeadlessRun, ShowsTheLogoThenTheTitleAtTheTimerAndWritesShots)
{
    TestGameFolder game("run");
    game.WriteSolidBitmap("BMP/LOGO.BMP", 800, 625, 10, 200, 30);
    // The boot-to-title timer is checked at its boundary: after wait 999 the mode is still Boot,
    // and one more unit of wait brings Title. The later clicks and Ctrl presses must leave the
    // title in place.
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
    EXPECT_EQ(r.status, 0) << r.out;
    // "shot logo" writes logo.png into the shots folder.
    EXPECT_TRUE(std::filesystem::exists(game.Root() / "shots" / "logo.png"));
}

TEST(HeadlessRun, ExitStatusNamesTheProblem)
{
    TestGameFolder game("runbad");
    // A SIN folder lets this otherwise empty folder pass the game-folder check, which the
    // empty-folder case below refuses, so every case here reaches the input script.
    std::filesystem::create_directories(game.Root() / "SIN");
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
        // The title's Esc would quit: skipped there, the run goes on; elsewhere the line runs.
        {"wait 1000\nunless-mode Title key esc\nexpect-mode Title\n", 0, ""},
        {"unless-mode Title jump 3\n", 2, ":1: malformed line"},
        {"unless-mode Nowhere key esc\n", 2, "malformed"},
    };
    // For the passing cases the message is "", which find locates at 0, so only their status is
    // really checked.
    for (const Case& c : cases) {
        RunResult r = RunCorvan(game, c.input);
        EXPECT_EQ(r.status, c.status) << c.input << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.input << r.out;
    }
}

TEST(HeadlessRun, CommandLineMistakesExitWithStatusTwo)
{
    TestGameFolder game("runargs");
    // An unknown option gives status 2 and output that names the option.
    RunResult r = RunCorvan(game, "", "--no-such-option");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("--no-such-option"), std::string::npos) << r.out;

    // A --data path that does not exist is also a command-line mistake with status 2. The
    // unplayable folders in the next test give 1 instead.
    r = RunCorvan(game, "", "--data " + (game.Root() / "nowhere").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("is not a folder"), std::string::npos) << r.out;
}

// A folder that cannot be a game and an input file that is a folder end the run with one line.
TEST(HeadlessRun, UnplayableFoldersAndInputsExitWithStatusOne)
{
    TestGameFolder game("runfolders");
    game.WriteText("input.txt", "close\n");
    game.WriteText("notgame/readme.txt", "hello");
    std::filesystem::create_directories(game.Root() / "empty");
    // The leading space lets this be appended straight after each --data path.
    const std::string input = " --input " + (game.Root() / "input.txt").string();
    struct Case {
        std::string args;
        const char* message;
    } cases[] = {
        {"--data " + (game.Root() / "empty").string() + input, "is empty"},
        {"--data " + (game.Root() / "notgame").string() + input, "no SIN, DAT or BMP folder"},
        {"--data " + std::string(CORVAN_BINARY_DIR) + "/demo --input " + (game.Root() / "empty").string(),
         "is a folder"},
    };
    for (const Case& c : cases) {
        RunResult r = RunCorvanHeadless(c.args);
        EXPECT_EQ(r.status, 1) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
        // Exactly one newline: the whole report is a single line.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    }
}

TEST(HeadlessRun, AMalformedLineIsEchoedByItsFirst200Bytes)
{
    TestGameFolder game("runlong");
    std::filesystem::create_directories(game.Root() / "SIN");
    // The malformed line is "jump " followed by 100000 x's.
    RunResult r = RunCorvan(game, "jump " + std::string(100000, 'x') + "\n");
    EXPECT_EQ(r.status, 2);
    const size_t at = r.out.find("malformed line: jump ");
    ASSERT_NE(at, std::string::npos) << r.out.substr(0, 300);
    const size_t from = at + std::string("malformed line: ").size();
    const std::string echoed = r.out.substr(from, r.out.find('\n', from) - from);
    // The echo keeps the first 200 bytes, "jump " (5) plus 195 x's, and then adds "..." to mark
    // the cut.
    EXPECT_EQ(echoed, "jump " + std::string(195, 'x') + "...");
}

TEST(HeadlessRun, TheLoadListRefusesAnEmptySlotAndLoadsASavedOne)
{
    TestGameFolder run("loadlist");
    const std::filesystem::path saves = run.Root() / "saves";
    // The image goes into CVSAVE1.DAT. The clicks below treat it as the list's second slot at y
    // 165, and the first slot at y 128 as empty.
    const std::vector<uint8_t> image = EncodeSaveImage(GameState());
    run.WriteText("saves/CVSAVE1.DAT", std::string(image.begin(), image.end()));
    run.WriteText("input.txt",
                  "wait 1000\n"
                  "expect-mode Title\n"
                  "click 600 390\n"                 // Load: the slot list opens
                  "click 609 128\n"                 // slot 1 holds nothing: a message
                  "expect-mode Title\n"
                  "click 609 165\n"                 // held behind the message
                  "expect-mode Title\n"
                  "key enter\n"                     // OK
                  "click 530 330\n"                 // New game, were the list closed
                  "expect-mode Title\n"
                  "click 609 165\n"                 // slot 2 holds a game
                  "expect-mode Scene\n");
    // This runs the demo folder, but saves come from the test's own folder through --save-dir.
    // With --verbose, the output is expected to name that folder.
    RunResult r = RunCorvanOn(std::string(CORVAN_BINARY_DIR) + "/demo", run.Root() / "input.txt",
                              "--save-dir " + saves.string() + " --verbose");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("saves go to " + saves.string()), std::string::npos) << r.out;
    // The message box shows in the output with this heading. A single occurrence proves that the
    // click made while the message was open, and the later click on a filled slot, opened no box.
    const std::string box = "[確認] ";
    size_t first = r.out.find(box);
    ASSERT_NE(first, std::string::npos) << r.out;
    // Searching again from just past the first match must find nothing.
    EXPECT_EQ(r.out.find(box, first + 1), std::string::npos) << "one box, for the empty slot only\n" << r.out;
}

TEST(HeadlessRun, F12WritesTheFrameUnscaledIntoThePicturesFolder)
{
    TestGameFolder game("f12");
    game.WriteSolidBitmap("BMP/LOGO.BMP", 800, 625, 10, 200, 30);
    const std::filesystem::path pictures = game.Root() / "pictures";
    // The picture folder is taken from XDG_PICTURES_DIR, which is set only around the run so that
    // later tests do not see it.
    setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    RunResult r = RunCorvan(game, "key f12\nkey f12\n");
    unsetenv("XDG_PICTURES_DIR");
    ASSERT_EQ(r.status, 0) << r.out;

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(pictures))
        names.push_back(entry.path().filename().string());
    // Sorting by length puts the plain name first and the "-2" name second.
    std::sort(names.begin(), names.end(), [](auto& a, auto& b) { return a.size() < b.size(); });
    ASSERT_EQ(names.size(), 2u) << r.out;
    // The name is "corvan-", then 8 digits, a dash, 6 digits and ".png".
    EXPECT_TRUE(std::regex_match(names[0], std::regex(R"(corvan-\d{8}-\d{6}\.png)"))) << names[0];
    // The second name is the first without ".png" (4 bytes), followed by "-2.png".
    EXPECT_EQ(names[1], names[0].substr(0, names[0].size() - 4) + "-2.png") << "a second shot in one second";
    EXPECT_NE(r.out.find((pictures / names[0]).string()), std::string::npos) << "says where\n" << r.out;

    SDL_Surface* png = IMG_Load((pictures / names[0]).c_str());
    ASSERT_TRUE(png) << IMG_GetError();
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGB888, 0);
    ASSERT_TRUE(rgb);
    EXPECT_EQ(rgb->w, 800);
    EXPECT_EQ(rgb->h, 625);
    // pitch is in bytes, so pitch / 4 gives 32-bit pixels per row; row 312, column 400 is near the
    // middle of the 800 by 625 frame.
    const uint32_t middle = static_cast<const uint32_t*>(rgb->pixels)[312 * rgb->pitch / 4 + 400];
    // 0x0AC81E is the 10, 200, 30 written into LOGO.BMP, so the shot keeps the frame's colours at
    // 1:1 scale.
    EXPECT_EQ(middle & 0xFFFFFF, 0x0AC81Eu) << "the logo's colour";
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(png);
}

namespace {

// The colour of a shot's top-left corner, which no window covers.
uint32_t ShotCorner(const std::filesystem::path& png)
{
    SDL_Surface* picture = IMG_Load(png.c_str());
    // Real pixels are masked to 24 bits and can never equal 0xFFFFFFFF, so a missing picture fails
    // every comparison.
    if (!picture)
        return 0xFFFFFFFF;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGB888, 0);
    const uint32_t pixel = *static_cast<const uint32_t*>(rgb->pixels) & 0xFFFFFF;
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(picture);
    return pixel;
}

} // namespace

// "choose N" picks the Nth item of whatever list is open, wherever it is drawn; an item the
// list does not have stops the run with status 1, as does "expect-text" of a text not drawn.
TEST(HeadlessRun, ChooseNPicksTheNthItemOfTheOpenList)
{
    TestGameFolder game("choose");
    // Label Q asks with three choices, and each choice jumps to a scene that shows a picture in
    // its own colour.
    game.WriteText("SIN/main.sin", "#\n#LABEL Q\n#SEL 3 Which?\n#S Red,RED\n#S Green,GREEN\n#S Blue,BLUE\n"
                                   "#LABEL RED\n#PICTURE red.bmp\nred\n#END\n#LABEL GREEN\n#PICTURE green.bmp\ngreen\n"
                                   "#END\n#LABEL BLUE\n#PICTURE blue.bmp\nblue\n#END\n");
    game.WriteSolidBitmap("BMP/red.bmp", 800, 625, 200, 0, 0);
    game.WriteSolidBitmap("BMP/green.bmp", 800, 625, 0, 200, 0);
    game.WriteSolidBitmap("BMP/blue.bmp", 800, 625, 0, 0, 200);
    const struct {
        int item;
        uint32_t corner;
    } cases[] = {{1, 0xC80000}, {2, 0x00C800}, {3, 0x0000C8}};
    for (const auto& c : cases) {
        RunResult r = RunCorvan(game, "wait 1000\nchoose " + std::to_string(c.item) + "\nwait 500\nshot picked\n",
                                "--start main.sin:Q");
        EXPECT_EQ(r.status, 0) << c.item << r.out;
        EXPECT_EQ(ShotCorner(game.Root() / "shots" / "picked.png"), c.corner) << c.item;
    }
    for (const auto& [input, status, message] :
         {std::tuple<const char*, int, const char*>{"wait 1000\nchoose 4\n", 1, ":2: no open list or panel has an item 4"},
          {"wait 1000\nchoose 0\n", 2, "malformed"},
          {"wait 1000\nchoose two\n", 2, "malformed"},
          {"wait 1000\nmenu KARI\n", 1, ":2: no open command menu has the item KARI"},
          // What the game drew since the last input: the question, then the picked scene's text.
          {"wait 1000\ntick 100\nexpect-text Which?\nchoose 2\nwait 1000\ntick 100\nexpect-text green\n", 0, ""},
          {"wait 1000\nchoose 2\nwait 1000\nexpect-text red\n", 1,
           ":4: expected the text \"red\", which the game has not drawn since the last input"},
          {"wait 1000\nexpect-text purple\n", 1, ":2: expected the text \"purple\""}}) {
        RunResult r = RunCorvan(game, input, "--start main.sin:Q");
        EXPECT_EQ(r.status, status) << input << r.out;
        EXPECT_NE(r.out.find(message), std::string::npos) << input << r.out;
    }
}

// "menu NAME" clicks the command of the open menu that has that key, in any letter case.
TEST(HeadlessRun, MenuNamePicksACommandByItsKey)
{
    TestGameFolder game("menu");
    const std::string demo = std::string(CORVAN_BINARY_DIR) + "/demo";
    // In the demo's WEEK1, three clicks with waits reach CommandTurn, whose menu has no SHOUNIN,
    // so the run stops with status 1.
    game.WriteText("input.txt", "wait 1000\nclick 400 300\nwait 100\nclick 400 300\nwait 100\nclick 400 300\n"
                                "wait 100\nexpect-mode CommandTurn\nmenu SHOUNIN\n");
    RunResult wrong = RunCorvanOn(demo, game.Root() / "input.txt", "--start main.sin:WEEK1");
    EXPECT_EQ(wrong.status, 1) << wrong.out;
    EXPECT_NE(wrong.out.find("no open command menu has the item SHOUNIN"), std::string::npos) << wrong.out;

    game.WriteText("input.txt", "wait 1000\nclick 400 300\nwait 100\nclick 400 300\nwait 100\nclick 400 300\n"
                                "wait 100\nexpect-mode CommandTurn\nmenu kari\nwait 100\nexpect-mode Scene\n");
    RunResult right = RunCorvanOn(demo, game.Root() / "input.txt", "--start main.sin:WEEK1");
    EXPECT_EQ(right.status, 0) << right.out;
}
