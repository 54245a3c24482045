/*
 * Tests the test-play tools on a headless game started at label A2 of a small story: F8 opens a
 * panel that takes typed NAME=VALUE entries and label jumps, Reload and the --watch option restart
 * the scene from an edited script, and converted sources are converted again before a reload. Each
 * test builds a StartedGame, feeds it driver input lines, and reads the result back from the
 * frame's top-left pixel, the game state and the panel's message. The fixture's bitmaps make that
 * pixel tell the picture apart: red 200 gives 0xC80000, green 0x00C800, blue 0x0000C8.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TestGameFolder.h"
#include "app/GameDlg.h"
#include "app/HeadlessDriver.h"
#include "data/ScriptSources.h"
#include "platform/FileLookup.h"
#include "platform/headless/HeadlessMusicDevice.h"
#include "platform/headless/HeadlessSoundPlayer.h"
#include "platform/headless/HeadlessWindow.h"
#include "testplay/SceneStart.h"
#include "testplay/TestPlayLayer.h"
#include "testplay/TestPlayPanel.h"

namespace {

// Label A2 counts its runs in script flag 0 and shows red; A1 shows green.
const char* const kStory = "#\n#LABEL A1\n#PICTURE green.bmp\nfirst\n"
                           "#LABEL A2\n#$114=$114+1\n#$g=1\n#PICTURE red.bmp\nsecond\n#END\n";

// The game headless with --start main.sin:A2, fed one input line at a time.
struct StartedGame {
    // The order of steps matters: the game folder is set before anything reads files, the scene
    // start and test play are installed before the driver starts, and the final wait lets A2 run
    // so every test begins on the red picture with flag 0 at 1.
    StartedGame(const TestGameFolder& folder, bool testPlay, bool watch = false)
    {
        SetGameFolder(folder.Root());
        dlg.UseManualWorker();
        SceneStart start;
        // An empty string from PrepareSceneStart means the start argument was accepted.
        EXPECT_EQ(PrepareSceneStart("main.sin:A2", "", start), "");
        InstallSceneStart(dlg, start);
        // Without InstallTestPlay F8 reaches nothing, which WithoutTestPlayF8ReachesNothing relies
        // on.
        if (testPlay)
            InstallTestPlay(dlg, watch);
        EXPECT_TRUE(driver.Start());
        Play("wait 1000");
    }
    ~StartedGame() { driver.Finish(); }

    // A refused line fails the test and names that line.
    void Play(const std::string& line) { EXPECT_TRUE(driver.Play(line)) << line; }
    // Types text into the panel, a key line for each character.
    void Type(const std::string& text)
    {
        // Each character becomes one key line: '=', '-' and '.' use key names, anything else is
        // sent lower-cased, so "GOLD=4321" becomes key g, o, l, d, equals, 4, 3, 2, 1.
        for (char c : text)
            Play(std::string("key ") + (c == '=' ? "equals" : c == '-' ? "minus" : c == '.' ? "period"
                                                                                           : std::string(1, char(std::tolower(c)))));
    }
    // Clicks 5 pixels in from the button's top-left corner, which lands inside any button at least
    // 6 pixels wide and high.
    void Click(const Rect& button) { Play("click " + std::to_string(button.left + 5) + " " + std::to_string(button.top + 5)); }
    // The frame's first pixel with its top byte masked off, compared against 0xRRGGBB values.
    uint32_t Corner() const { return window.Frame()[0] & 0xFFFFFF; }
    const TestPlayPanel* Panel()
    {
        const Overlay* top = dlg.Overlays().Top();
        // Null when no overlay is open or the top one is not the test-play panel, so tests can
        // check that the panel has closed.
        return top && top->IsOpen() ? dynamic_cast<const TestPlayPanel*>(top) : nullptr;
    }

    // Members are built in declaration order and later ones take earlier ones by reference, so the
    // clock must stay first and the driver last.
    VirtualClock clock;
    HeadlessWindow window{clock};
    HeadlessMusicDevice music{clock};
    HeadlessSoundPlayer sounds{clock};
    CGameDlg dlg{window, clock, music, sounds};
    HeadlessDriver driver{dlg, window, clock, HeadlessRun{"test play", "", {}}};
};

class TestPlayTest : public ::testing::Test {
protected:
    TestPlayTest()
    {
        // Written anew before each test; the 800 by 625 bitmaps fill the whole frame, so the
        // corner pixel shows the picture.
        folder.WriteText("SIN/main.sin", kStory);
        folder.WriteSolidBitmap("BMP/red.bmp", 800, 625, 200, 0, 0);
        folder.WriteSolidBitmap("BMP/green.bmp", 800, 625, 0, 200, 0);
        folder.WriteSolidBitmap("BMP/blue.bmp", 800, 625, 0, 0, 200);
    }

    TestGameFolder folder{"testplay"};
};

TEST_F(TestPlayTest, ReloadPicksUpAnEditedScriptAndKeepsTheState)
{
    StartedGame game(folder, true);
    ASSERT_EQ(game.dlg.m_mode, Scene);
    EXPECT_EQ(game.Corner(), 0xC80000u);
    // A2 has run once, so flag 0 holds 1.
    EXPECT_EQ(game.dlg.m_gameState.scriptFlags[0], 1);

    game.Play("key f8");
    ASSERT_NE(game.Panel(), nullptr);
    game.Type("GOLD=4321");
    game.Click(TestPlayPanel::kSetButton);
    // GOLD is the name for kingdomValues[0].
    EXPECT_EQ(game.dlg.m_gameState.kingdomValues[0], 4321);

    // A game maker edits the story while it runs: lines before A2, and A2 shows blue now.
    folder.WriteText("SIN/main.sin", "#\n#LABEL A0\nnew lines above\n\n#LABEL A1\n#PICTURE green.bmp\nfirst\n"
                                     "#LABEL A2\n#$114=$114+1\n#PICTURE blue.bmp\nsecond, edited\n#END\n");
    // The edit adds a label and lines before A2, so the reload has to find A2 by its label, not by
    // its old line number.
    game.Click(TestPlayPanel::kReloadButton);

    EXPECT_EQ(game.Panel(), nullptr) << "the panel makes way for the restarted scene";
    EXPECT_EQ(game.dlg.m_mode, Scene);
    EXPECT_EQ(game.Corner(), 0x0000C8u);
    // The line just before the current one is the text now on screen.
    EXPECT_EQ(game.dlg.m_mainScript.GetLine(game.dlg.m_mainScript.GetCurrentLine() - 1), "second, edited");
    // The state went on: the label ran a second time on the same flag, the gold stayed.
    EXPECT_EQ(game.dlg.m_gameState.scriptFlags[0], 2);
    EXPECT_EQ(game.dlg.m_gameState.kingdomValues[0], 4321);
}

TEST_F(TestPlayTest, PanelSetsValuesAndJumpsByTypedLines)
{
    StartedGame game(folder, true);
    // cell is null where the value is not checked, as for every refused entry.
    struct Case {
        const char* entry;
        const char* said;
        const int32_t* cell;
        int32_t value;
    } cases[] = {
        {"8=6", "8 is now 6.", &game.dlg.m_gameState.week, 6},
        {"WEEK=3", "WEEK is now 3.", &game.dlg.m_gameState.week, 3},
        {"KINGDOM.2=-5", "KINGDOM.2 is now -5.", &game.dlg.m_gameState.kingdomValues[2], -5},
        {"G=9", "G is now 9.", game.dlg.m_mainScript.IntVarRef("g"), 9},
        {"171=1", "Variable 171 holds nothing.", nullptr, 0},
        {"KINGDOM.5=1", "Kingdom values are KINGDOM.0 to KINGDOM.4.", nullptr, 0},
        {"NOPE=1", "The script has no variable NOPE.", nullptr, 0},
        {"GOLD=99999999999", "The value must be a whole 32-bit number.", nullptr, 0},
        {"GOLD", "Type NAME=VALUE to set a value.", nullptr, 0},
    };
    game.Play("key f8");
    for (const Case& c : cases) {
        ASSERT_NE(game.Panel(), nullptr);
        game.Type(c.entry);
        game.Click(TestPlayPanel::kSetButton);
        EXPECT_EQ(game.Panel()->Said(), c.said) << c.entry;
        if (c.cell) {
            EXPECT_EQ(*c.cell, c.value) << c.entry;
        }
        // One backspace per typed character empties the entry for the next case.
        for (size_t i = 0; i < std::string(c.entry).size(); ++i)
            game.Play("key backspace");
        EXPECT_EQ(game.Panel()->Entry(), "");
    }

    // An Enter on an empty entry asks for a label rather than setting a value.
    game.Play("key enter");
    EXPECT_EQ(game.Panel()->Said(), "Type the label to start the scene at.");
    game.Type("A3");
    game.Play("key enter");
    EXPECT_EQ(game.Panel()->Said(), "The script has no label A3.");
    // Backspace removes the "3" and key 1 makes the entry "A1", a label that exists.
    game.Play("key backspace");
    game.Play("key 1");
    game.Play("key enter");
    EXPECT_EQ(game.Panel(), nullptr);
    EXPECT_EQ(game.Corner(), 0x00C800u) << "the scene went on at A1";
    // The game held still while the panel was open, and goes on now.
    game.Play("tick 3");
    // The click moves past A1's text into A2, which adds 1 to flag 0, so the flag reaches 2.
    game.Play("click 400 300");
    EXPECT_EQ(game.dlg.m_gameState.scriptFlags[0], 2);
}

// With --watch an edited script is reloaded by itself once the game's clock reaches the next look
// at the files' times; without it nothing changes until Reload.
TEST_F(TestPlayTest, WatchReloadsAnEditedScriptOnTheGameClock)
{
    // Each pass writes kStory back, because the pass before it left the edited story in the
    // folder.
    for (const bool watch : {true, false}) {
        SCOPED_TRACE(watch ? "--watch" : "no --watch");
        folder.WriteText("SIN/main.sin", kStory);
        StartedGame game(folder, true, watch);
        // After 600 ms and a tick the first look at the files' times has happened and the scene
        // shows red.
        game.Play("wait 600");
        game.Play("tick");
        ASSERT_EQ(game.Corner(), 0xC80000u);
        folder.WriteText("SIN/main.sin", "#\n#LABEL A1\n#PICTURE green.bmp\nfirst\n"
                                         "#LABEL A2\n#$114=$114+1\n#PICTURE blue.bmp\nsecond, edited\n#END\n");
        game.Play("tick");
        EXPECT_EQ(game.Corner(), 0xC80000u) << "looked again before half a second passed";
        // With 500 ms more, the next look falls due: with --watch the tick reloads and A2 runs
        // again (blue, flag 2); without it the tick leaves the red scene and flag 1.
        game.Play("wait 500");
        game.Play("tick");
        EXPECT_EQ(game.dlg.m_mode, Scene);
        EXPECT_EQ(game.Corner(), watch ? 0x0000C8u : 0xC80000u);
        EXPECT_EQ(game.dlg.m_gameState.scriptFlags[0], watch ? 2 : 1);
        // Nothing changed since: the next looks reload nothing.
        game.Play("wait 2000");
        game.Play("tick");
        EXPECT_EQ(game.dlg.m_gameState.scriptFlags[0], watch ? 2 : 1);
    }
}

// A game whose scripts were converted from UTF-8 sources is converted again before the reload;
// a line the reader would misread leaves the game's scripts as they were.
TEST_F(TestPlayTest, WatchConvertsTheSourcesOfAGameBuiltFromThem)
{
    const std::filesystem::path sources = folder.Root() / "sources";
    std::filesystem::create_directories(sources);
    // Setting the write time to now marks the source as changed for the watch's time check.
    auto writeSource = [&](const std::string& text) {
        std::ofstream(sources / "main.sin", std::ios::binary) << text;
        std::filesystem::last_write_time(sources / "main.sin", std::filesystem::file_time_type::clock::now());
    };
    auto gameScript = [&] {
        std::ifstream in(folder.Root() / "SIN" / "main.sin", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    writeSource(kStory);
    std::vector<std::string> problems;
    // ConvertScriptFolder builds the game's SIN/main.sin from the sources; on failure the first
    // problem is printed.
    ASSERT_TRUE(ConvertScriptFolder(sources, folder.Root() / "SIN", problems)) << problems.front();
    StartedGame game(folder, true, true);
    game.Play("wait 600");
    game.Play("tick");
    ASSERT_EQ(game.Corner(), 0xC80000u);

    // The source now has only A2, showing blue with an edited line.
    writeSource("#\n#LABEL A2\n#$114=$114+1\n#PICTURE blue.bmp\nsecond, edited\n#END\n");
    game.Play("wait 500");
    game.Play("tick");
    EXPECT_EQ(game.Corner(), 0x0000C8u);
    EXPECT_EQ(game.dlg.m_gameState.scriptFlags[0], 2);
    // Kept to show below that a refused source leaves this converted file untouched.
    const std::string converted = gameScript();
    EXPECT_NE(converted.find("second, edited"), std::string::npos);

    // The comment's last character takes the line end: the label below would be lost.
    writeSource("#\n%% \xE5\x95\x86\xE5\xBA\x97\n#LABEL A2\n#PICTURE green.bmp\nthird\n#END\n");
    game.Play("wait 500");
    game.Play("tick");
    // The game's script file is byte for byte as before, and the scene still shows blue with flag
    // 0 at 2.
    EXPECT_EQ(gameScript(), converted);
    EXPECT_EQ(game.Corner(), 0x0000C8u);
    EXPECT_EQ(game.dlg.m_gameState.scriptFlags[0], 2);
}

TEST_F(TestPlayTest, WithoutTestPlayF8ReachesNothing)
{
    // Started without test play, so F8 and the typed "A1" must change neither the overlays, the
    // frame nor the flag.
    StartedGame game(folder, false);
    const std::vector<uint32_t> before = game.window.Frame();
    game.Play("key f8");
    game.Type("A1");
    EXPECT_TRUE(game.dlg.Overlays().Empty());
    EXPECT_EQ(game.window.Frame(), before);
    EXPECT_EQ(game.dlg.m_gameState.scriptFlags[0], 1);
}

} // namespace
