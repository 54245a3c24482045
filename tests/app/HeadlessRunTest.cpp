#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "TestGameFolder.h"
#include "data/SaveSlots.h"

namespace {

struct RunResult {
    int status;
    std::string output;
};

// Runs the real game binary headless on an input file and collects its exit status and stderr.
RunResult RunCorvanOn(const std::string& gameDir, const std::filesystem::path& input, const std::string& extra)
{
    std::string cmd = std::string(CORVAN_BINARY_DIR) + "/bin/corvan --headless --data " + gameDir + " --input " +
                      input.string() + " --shots " + (input.parent_path() / "shots").string() + " " + extra + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    std::string output;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    int raw = pclose(pipe);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, output};
}

RunResult RunCorvan(const TestGameFolder& game, const std::string& input, const std::string& extra = "")
{
    game.WriteText("input.txt", input);
    return RunCorvanOn(game.Root().string(), game.Root() / "input.txt", extra);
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

TEST(HeadlessRun, TheLoadListRefusesAnEmptySlotAndLoadsASavedOne)
{
    TestGameFolder run("loadlist");
    const std::filesystem::path saves = run.Root() / "saves";
    run.WriteText("saves/CVSAVE1.DAT", std::string(kSaveImageSize, '\0'));
    run.WriteText("input.txt",
                  "wait 1000\n"
                  "expect-mode Title\n"
                  "move 600 390\nclick 600 390\n"   // Load: the slot list opens
                  "move 609 128\nclick 609 128\n"   // slot 1 holds nothing
                  "expect-mode Title\n"
                  "move 530 330\nclick 530 330\n"   // New game, were the list closed
                  "expect-mode Title\n"
                  "move 609 165\nclick 609 165\n"   // slot 2 holds a game
                  "expect-mode Scene\n");
    RunResult r = RunCorvanOn(std::string(CORVAN_BINARY_DIR) + "/demo", run.Root() / "input.txt",
                              "--save-dir " + saves.string() + " --verbose");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("saves go to " + saves.string()), std::string::npos) << r.output;
    const std::string box = "[確認] ";
    size_t first = r.output.find(box);
    ASSERT_NE(first, std::string::npos) << r.output;
    EXPECT_EQ(r.output.find(box, first + 1), std::string::npos) << "one box, for the empty slot only\n" << r.output;
}

TEST(HeadlessRun, F12WritesTheFrameUnscaledIntoThePicturesFolder)
{
    TestGameFolder game("f12");
    game.WriteSolidBitmap("BMP/LOGO.BMP", 800, 625, 10, 200, 30);
    const std::filesystem::path pictures = game.Root() / "pictures";
    setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    RunResult r = RunCorvan(game, "key f12\nkey f12\n");
    unsetenv("XDG_PICTURES_DIR");
    ASSERT_EQ(r.status, 0) << r.output;

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(pictures))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end(), [](auto& a, auto& b) { return a.size() < b.size(); });
    ASSERT_EQ(names.size(), 2u) << r.output;
    EXPECT_TRUE(std::regex_match(names[0], std::regex(R"(corvan-\d{8}-\d{6}\.png)"))) << names[0];
    EXPECT_EQ(names[1], names[0].substr(0, names[0].size() - 4) + "-2.png") << "a second shot in one second";
    EXPECT_NE(r.output.find((pictures / names[0]).string()), std::string::npos) << "says where\n" << r.output;

    SDL_Surface* png = IMG_Load((pictures / names[0]).c_str());
    ASSERT_TRUE(png) << IMG_GetError();
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGB888, 0);
    ASSERT_TRUE(rgb);
    EXPECT_EQ(rgb->w, 800);
    EXPECT_EQ(rgb->h, 625);
    const uint32_t middle = static_cast<const uint32_t*>(rgb->pixels)[312 * rgb->pitch / 4 + 400];
    EXPECT_EQ(middle & 0xFFFFFF, 0x0AC81Eu) << "the logo's colour";
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(png);
}
