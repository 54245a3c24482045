/*
 * Runs the headless program against a small story to check --start, which begins play at a script
 * label instead of the title, and --slot, which loads a save first. The fixture writes main.sin,
 * whose label A2 branches on $1 to a green or a blue full-screen picture. It also writes the three
 * bitmaps and a save with kingdomValues.0 = 5000, both as a file and as slot 1. Each test passes
 * options through Run and judges the result by the exit status, the single output line, or the
 * corner colour of the screenshot the input takes.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestGameFolder.h"
#include "data/SaveSlots.h"
#include "support/RunProgram.h"

namespace {

// A story whose label A2 shows green with 5000 gold and blue otherwise; its beginning is red.
class SceneStartTest : public ::testing::Test {
protected:
    SceneStartTest()
    {
        game.WriteText("SIN/main.sin", "#\n#PICTURE red.bmp\nthe beginning\n#LABEL A2\n#IF $1==5000,RICH,POOR\n"
                                       "#LABEL RICH\n#PICTURE green.bmp\nrich\n#END\n"
                                       "#LABEL POOR\n#PICTURE blue.bmp\npoor\n#END\n##NAMED\n");
        game.WriteSolidBitmap("BMP/red.bmp", 800, 625, 200, 0, 0);
        game.WriteSolidBitmap("BMP/green.bmp", 800, 625, 0, 200, 0);
        game.WriteSolidBitmap("BMP/blue.bmp", 800, 625, 0, 0, 200);
        // The input waits out the boot, requires Scene and saves a shot named start, so a run that
        // ends up in the title fails its expect-mode.
        game.WriteText("input.txt", "wait 1000\nexpect-mode Scene\nshot start\n");
        // A slot with 5000 gold, in the game's slot 1 and as a file of its own.
        const std::string slot = (game.Root() / "rich.dat").string();
        // The slot is made by the program's own save tool, so it loads; setting kingdomValues.0 to
        // 5000 is what makes A2 choose RICH.
        EXPECT_EQ(RunCorvanTool("save new " + game.Root().string() + " " + slot).status, 0);
        EXPECT_EQ(RunCorvanTool("save set " + slot + " kingdomValues.0=5000").status, 0);
        std::filesystem::create_directories(game.Root() / "SAVE");
        // This is the file --slot 1 loads, as the green corner for that case shows.
        std::filesystem::copy_file(slot, game.Root() / "SAVE" / "CVSAVE1.DAT");
    }

    ProgramResult Run(const std::string& options)
    {
        return RunCorvanHeadless("--data " + game.Root().string() + " --input " + (game.Root() / "input.txt").string() +
                                 " --shots " + (game.Root() / "shots").string() + " " + options);
    }

    // The colour of the shot's top-left corner, which no window covers.
    uint32_t Corner()
    {
        SDL_Surface* png = IMG_Load((game.Root() / "shots" / "start.png").c_str());
        // A missing shot gives 0xFFFFFFFF, which no masked 24-bit pixel equals, so the comparison
        // fails instead of crashing.
        if (!png)
            return 0xFFFFFFFF;
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGB888, 0);
        // After conversion to RGB888 the low 24 bits hold red, green and blue in that order, so
        // the blue bitmap (0, 0, 200) reads 0x0000C8.
        uint32_t pixel = *static_cast<const uint32_t*>(rgb->pixels) & 0xFFFFFF;
        SDL_FreeSurface(rgb);
        SDL_FreeSurface(png);
        // Removed so the next case cannot pass on this run's shot.
        std::filesystem::remove(game.Root() / "shots" / "start.png");
        return pixel;
    }

    TestGameFolder game{"start"};
};

TEST_F(SceneStartTest, PlaysTheLabelInsteadOfTheTitleWithANewGameOrASlot)
{
    struct Case {
        std::string options;
        uint32_t corner;
    } cases[] = {
        {"--start main.sin:A2", 0x0000C8},  // a new game's 1000 gold
        {"--start MAIN.SIN:a2", 0x0000C8},  // as spelt by any case
        {"--start main.sin:A2 --slot 1", 0x00C800},
        {"--start main.sin:A2 --slot " + (game.Root() / "rich.dat").string(), 0x00C800},
        {"--start main.sin:RICH", 0x00C800},
    };
    for (const Case& c : cases) {
        ProgramResult r = Run(c.options);
        EXPECT_EQ(r.status, 0) << c.options << "\n" << r.out;
        EXPECT_EQ(Corner(), c.corner) << c.options;
    }
    // Without --start the same input meets the title.
    ProgramResult title = Run("");
    // Without --start the run meets the title, expect-mode Scene fails, and the program exits 1
    // naming the mode it found.
    EXPECT_EQ(title.status, 1);
    EXPECT_NE(title.out.find("the game is in Title"), std::string::npos) << title.out;
}

TEST_F(SceneStartTest, AnUnknownScriptLabelOrSlotIsOneLineAndExitTwo)
{
    struct Case {
        std::string options;
        const char* message;
    } cases[] = {
        {"--start main.sin:A3", "main.sin has no label A3"},
        // A label's name is the text after the first space, for --start as for the engine.
        {"--start main.sin:NAMED", "\"##NAMED\" defines the empty label: a label's name is the text after the "
                                   "first space, so write \"## NAMED\""},
        {"--start story.sin:A2", "story.sin is not one of the game's scripts"},
        {"--start shop.sin:A2", "the game folder has no SIN/shop.sin"},
        {"--start main.sin", "--start wants SCRIPT:LABEL"},
        {"--start main.sin:A2 --slot 2", "save slot 2 holds no game"},
        {"--start main.sin:A2 --slot " + (game.Root() / "input.txt").string(), "is not a save slot"},
        {"--slot 1", "--slot is for --start"},
    };
    for (const Case& c : cases) {
        ProgramResult r = Run(c.options);
        EXPECT_EQ(r.status, 2) << c.options;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.options << ": " << r.out;
        // Each refusal is exactly one line of output.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
        // The refusal comes before play starts, so not even the shots folder is made.
        EXPECT_FALSE(std::filesystem::exists(game.Root() / "shots")) << c.options;
    }
}

// A slot file gets every check a slot's load makes, and each refusal gives its reason.
TEST_F(SceneStartTest, ASlotThatDoesNotLoadIsRefusedWithTheReason)
{
    const std::string root = game.Root().string();
    auto spoilt = [&](const std::string& name, const std::string& assignment) {
        const std::string file = root + "/" + name;
        EXPECT_EQ(RunCorvanTool("save new " + root + " " + file).status, 0);
        EXPECT_EQ(RunCorvanTool("save set " + file + " " + assignment).status, 0) << assignment;
        return file;
    };
    // kSaveImageSize bytes from a fixed-seed linear congruential step, taking the top byte of each
    // state, so the file has a slot's size but not a slot's content.
    std::string noise(kSaveImageSize, '\0');
    uint32_t x = 12345;
    for (char& c : noise)
        c = char((x = x * 1103515245u + 12345u) >> 24);
    game.WriteText("noise.dat", noise);
    // A directory named like a slot file must be refused just like an unreadable file.
    std::filesystem::create_directories(game.Root() / "folder.dat");
    // Numbered slot 0 gets a save with week = -1, so the case that names slot 0 hits the loader's
    // refusal too.
    std::filesystem::copy_file(spoilt("lost.dat", "week=-1"), game.Root() / "SAVE" / "CVSAVE0.DAT");
    struct Case {
        std::string slot;
        std::vector<std::string> says;
    } cases[] = {
        {spoilt("week.dat", "week=-3"), {"week.dat is not a save slot: week = -3, which no game reaches"}},
        {spoilt("floor.dat", "floor=-5"), {"floor.dat is not a save slot: floor = -5"}},
        {spoilt("line.dat", "scriptLine=250"), {"line.dat is not a save slot: scriptLine = 250, past the end of main.sin"}},
        {root + "/noise.dat", {"noise.dat is not a save slot: ", "which no game reaches"}},
        {root + "/folder.dat", {"folder.dat is not a save slot: "}},
        {root + "/none.dat", {"none.dat is not a save slot: "}},
        {"0", {"save slot 0 was not loaded: ", "CVSAVE0.DAT: week = -1"}},
    };
    for (const Case& c : cases) {
        ProgramResult r = Run("--start main.sin:A2 --slot " + c.slot);
        EXPECT_EQ(r.status, 2) << c.slot;
        for (const std::string& part : c.says)
            EXPECT_NE(r.out.find(part), std::string::npos) << c.slot << ": " << r.out;
        // None of these refusals may be reported as an empty slot.
        EXPECT_EQ(r.out.find("holds no game"), std::string::npos) << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    }
}

} // namespace
