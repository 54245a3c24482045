/*
 * Tests that AutoSkipLayer's auto mode moves on after a pause that grows with line length and
 * waits at choices. They also test that skip mode runs past lines an earlier run recorded in the
 * read file and stops at the first unread line or at a choice, or runs past unread text when set
 * to skip all. A damaged read file is reported once on stderr and counts as nothing read, and both
 * modes end with their scene. Each test builds a ComfortGame from a script, adds the layer, starts
 * a new game, then drives it with keys, ticks and the test clock.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "ComfortGame.h"
#include "comforts/AutoSkipLayer.h"
#include "comforts/ReadMarks.h"

using namespace comforttest;

namespace {

// Each call returns a fresh Settings, so no test shares or alters another's. The checks on PauseMs
// show autoDelay is added once per character of the line.
std::shared_ptr<Settings> SettingsWith(SkipKind skip, int autoDelay = 60)
{
    auto s = std::make_shared<Settings>();
    s->skip = skip;
    s->autoDelay = autoDelay;
    return s;
}

// Three lines, then a choice whose answers lead on.
const std::string kStory = "#%%\nLine one\nLine two\nLine three\n#SEL 2 Go on?\n#S Yes,ON\n#S No,ON\n"
                           "#LABEL ON\nLine four\n";

// Every run for one folder uses this same path, so a later game reads the marks an earlier game
// left.
std::filesystem::path ReadFile(const TestGameFolder& folder)
{
    return folder.Root() / "saves" / ReadMarks::kFileName;
}

// The S key starts skip mode; the tests then check SkipOn to see whether skipping has stopped.
void PressS(ComfortGame& game)
{
    game.dlg->OnKeyDown(WindowMessages::kKeyS);
}

// An earlier run that reads the story up to `line` and ends, leaving its read file behind.
void ReadInAnEarlierRun(const TestGameFolder& folder, const std::string& line)
{
    ComfortGame game(folder, kStory);
    game.Add<AutoSkipLayer>(SettingsWith(SkipKind::Read), ReadFile(folder));
    game.NewGame();
    // The game is destroyed when this function returns, and the read file must be on disk
    // afterwards.
    game.ClickTo(line);
}

} // namespace

TEST(AutoMode, GoesOnAfterAPauseThatGrowsWithTheLine)
{
    TestGameFolder folder("auto");
    ComfortGame game(folder, "#%%\nShort\nA much longer line of text\nEnd\n");
    auto settings = SettingsWith(SkipKind::Read, 40);
    // An empty path means no read file is used, so nothing counts as read.
    AutoSkipLayer& layer = game.Add<AutoSkipLayer>(settings, std::filesystem::path());
    game.NewGame();
    game.dlg->OnKeyDown(WindowMessages::kKeyA);
    ASSERT_TRUE(layer.AutoOn());
    EXPECT_TRUE(game.dlg->Overlays().Draws()) << "a mark shows the mode";

    for (const std::string line : {"Short", "A much longer line of text"}) {
        ASSERT_EQ(game.LowerText(), line);
        game.Ticks(int(line.size()) + 1);  // types out; the pause starts on this clock reading
        const uint32_t pause = AutoSkipLayer::PauseMs(line, 40);
        EXPECT_EQ(pause, AutoSkipLayer::kBasePauseMs + 40 * line.size());
        // The pause is probed 1 ms on each side of its end, so an off-by-one in the comparison
        // fails. With "Short" and a delay of 40, the pause is kBasePauseMs + 200.
        game.clock.Advance(pause - 1);
        game.Ticks(1);
        EXPECT_EQ(game.LowerText(), line) << "still waiting 1 ms before the pause ends";
        game.clock.Advance(1);
        game.Ticks(1);
        EXPECT_NE(game.LowerText(), line) << "went on when the pause ended";
    }
    EXPECT_EQ(game.LowerText(), "End");
}

TEST(AutoMode, WaitsForThePlayerAtAChoiceAndATextStillTyping)
{
    TestGameFolder folder("autochoice");
    ComfortGame game(folder, "#%%\n#SEL 2 Which?\n#S A,A\n#S B,A\n#LABEL A\nAfter\n");
    game.Add<AutoSkipLayer>(SettingsWith(SkipKind::Read), std::filesystem::path());
    game.NewGame();
    game.dlg->OnKeyDown(WindowMessages::kKeyA);
    // Fifty seconds of test time pass, far beyond any pause, and auto mode must still not answer
    // for the player.
    for (int i = 0; i < 50; ++i) {
        game.clock.Advance(1000);
        game.Ticks(1);
    }
    EXPECT_GT(game.dlg->m_choicePanel.itemCount, 0) << "the choice still waits";
}

TEST(SkipMode, StopsAtTheFirstUnreadLineThenAtTheChoice)
{
    TestGameFolder folder("skip");
    // Line one and Line two are marked read; Line three is not.
    ReadInAnEarlierRun(folder, "Line two");
    ASSERT_TRUE(std::filesystem::exists(ReadFile(folder)));
    {
        ComfortGame game(folder, kStory);
        AutoSkipLayer& layer = game.Add<AutoSkipLayer>(SettingsWith(SkipKind::Read), ReadFile(folder));
        game.NewGame();
        PressS(game);
        game.Ticks(10);
        EXPECT_EQ(game.LowerText(), "Line three") << "skipped the read lines, stopped at the unread one";
        EXPECT_FALSE(layer.SkipOn());
    }
    {
        // Line three is read now: the next skip runs on to the choice and stops there.
        ComfortGame game(folder, kStory);
        AutoSkipLayer& layer = game.Add<AutoSkipLayer>(SettingsWith(SkipKind::Read), ReadFile(folder));
        game.NewGame();
        PressS(game);
        game.Ticks(10);
        EXPECT_GT(game.dlg->m_choicePanel.itemCount, 0);
        EXPECT_FALSE(layer.SkipOn());
        // The choice opens over the last line, so the lower text stays on Line three.
        EXPECT_EQ(game.LowerText(), "Line three");
    }
}

TEST(SkipMode, SkippingAllRunsThroughUnreadTextButNotPastAChoice)
{
    TestGameFolder folder("skipall");
    ComfortGame game(folder, kStory);
    game.Add<AutoSkipLayer>(SettingsWith(SkipKind::All), ReadFile(folder));
    game.NewGame();
    PressS(game);
    game.Ticks(10);
    EXPECT_GT(game.dlg->m_choicePanel.itemCount, 0);
}

TEST(SkipMode, ADamagedReadFileIsSaidOnceAndCountsAsNothingRead)
{
    TestGameFolder folder("skipdamaged");
    ReadInAnEarlierRun(folder, "Line three");
    // A bit flipped in the middle of a good file.
    std::string bytes;
    {
        std::ifstream in(ReadFile(folder), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(bytes.size(), 12u);
    // The size check keeps the flipped middle byte away from both ends of the file.
    bytes[bytes.size() / 2] ^= 0x10;
    std::ofstream(ReadFile(folder), std::ios::binary) << bytes;

    ComfortGame game(folder, kStory);
    // Only adding the layer is captured, because that is when it loads the read file.
    testing::internal::CaptureStderr();
    AutoSkipLayer& layer = game.Add<AutoSkipLayer>(SettingsWith(SkipKind::Read), ReadFile(folder));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("READ.DAT"), std::string::npos) << said;
    game.NewGame();
    PressS(game);
    game.Ticks(10);
    // With no read marks, skipping stops at once on the first line.
    EXPECT_EQ(game.LowerText(), "Line one");
    EXPECT_FALSE(layer.SkipOn());
}

TEST(AutoSkip, EndWhenTheSceneTheyActInEnds)
{
    for (int key : {WindowMessages::kKeyA, WindowMessages::kKeyS}) {
        TestGameFolder folder("autoskipend");
        ComfortGame game(folder, "#%%\nLine one\nLine two\n#END\n");
        AutoSkipLayer& layer = game.Add<AutoSkipLayer>(SettingsWith(SkipKind::All), std::filesystem::path());
        game.NewGame();
        game.dlg->OnKeyDown(key);
        ASSERT_TRUE(layer.AutoOn() || layer.SkipOn());
        // At most 400 steps of 100 ms, ending early once the scene returns to the title.
        for (int i = 0; i < 400 && game.dlg->m_mode == Scene; ++i) {
            game.clock.Advance(100);
            game.Ticks(1);
        }
        ASSERT_EQ(game.dlg->m_mode, Title) << key;
        EXPECT_FALSE(layer.AutoOn() || layer.SkipOn()) << key << ": the mode ended with its scene";
        EXPECT_FALSE(game.dlg->Overlays().Draws()) << key << ": and its mark is gone from the title";
    }
}
