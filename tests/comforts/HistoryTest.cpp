#include <gtest/gtest.h>

#include "ComfortGame.h"
#include "comforts/HistoryLayer.h"
#include "comforts/HistoryOverlay.h"
#include "data/ConstantTables.h"

using namespace comforttest;

namespace {

const std::string kSpeaker = g_speakerNames[1];

// Narration, a speech above with a name the face table knows, a choice, and the line after it.
std::string StoryWithChoice()
{
    return "#%%\nFirst line\n'" + kSpeaker + " Hello there\n#SEL 2 Which way?\n#S Left,LEFT\n#S Right,RIGHT\n"
           "#LABEL LEFT\nWent left\n#END\n#LABEL RIGHT\nWent right\n#END\n";
}

// Points at the choice's second item and clicks it.
void PickSecondChoice(ComfortGame& game)
{
    const CListPanel& list = game.dlg->m_choicePanel;
    const int x = list.x + 10;
    const int y = list.y + list.itemHeight + list.itemHeight / 2;
    game.dlg->OnMouseMove(x, y);
    game.dlg->OnLButtonDown(x, y);
}

} // namespace

TEST(TextHistory, KeepsNarrationSpeakersAndTheChosenAnswerInOrder)
{
    TestGameFolder folder("history");
    ComfortGame game(folder, StoryWithChoice());
    HistoryLayer& history = game.Add<HistoryLayer>();
    game.NewGame();
    game.ClickTo("Hello there");
    game.dlg->OnLButtonDown(5, 5);  // on to the choice
    ASSERT_GT(game.dlg->m_choicePanel.itemCount, 0);
    PickSecondChoice(game);
    EXPECT_TRUE(game.Shows("Went right"));

    const auto& lines = history.History().Lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].text, "First line");
    EXPECT_EQ(lines[0].speaker, "");
    EXPECT_EQ(lines[1].speaker, kSpeaker);
    EXPECT_EQ(lines[1].text, "Hello there");
    EXPECT_EQ(lines[2].text, "2 Which way?");
    EXPECT_TRUE(lines[3].answer);
    EXPECT_EQ(lines[3].text, "Right");
    EXPECT_EQ(lines[4].text, "Went right");
}

TEST(TextHistory, KeepsTheLastTwoHundredLines)
{
    TextHistory history;
    for (int i = 0; i < 205; ++i)
        history.Add(SceneLine{"", std::to_string(i), false});
    ASSERT_EQ(history.Lines().size(), TextHistory::kMaxLines);
    EXPECT_EQ(history.Lines().front().text, "5");
    EXPECT_EQ(history.Lines().back().text, "204");
}

TEST(TextHistory, TheSameLineSaidTwiceIsTwoLines)
{
    TestGameFolder folder("historytwice");
    ComfortGame game(folder, "#%%\nAgain\nAgain\nDone\n");
    HistoryLayer& history = game.Add<HistoryLayer>();
    game.NewGame();
    game.Ticks(20);  // typed out: the second "Again" starts typing over again
    game.dlg->OnLButtonDown(5, 5);
    game.ClickTo("Done");
    EXPECT_EQ(history.History().Lines().size(), 3u);
}

TEST(TextHistory, ScrollsAndClosesAsThePlayerExpects)
{
    std::deque<SceneLine> lines;
    for (int i = 0; i < 20; ++i)
        lines.push_back(SceneLine{"", std::to_string(i), false});
    CDisplay display;
    HistoryOverlay view(display, lines);
    const int rows = HistoryOverlay::kRowsShown;
    EXPECT_EQ(view.Bottom(), 20) << "opens on the newest line";

    view.OnWheel(1);
    EXPECT_EQ(view.Bottom(), 19);
    view.OnKeyDown(WindowMessages::kKeyUp);
    EXPECT_EQ(view.Bottom(), 18);
    view.OnKeyDown(WindowMessages::kKeyPageUp);
    EXPECT_EQ(view.Bottom(), 18 - rows);
    view.OnKeyDown(WindowMessages::kKeyPageUp);
    EXPECT_EQ(view.Bottom(), rows) << "stops with the oldest line at the top";
    view.OnKeyDown(WindowMessages::kKeyDown);
    EXPECT_EQ(view.Bottom(), rows + 1);
    view.OnKeyDown(WindowMessages::kKeyPageDown);
    view.OnKeyDown(WindowMessages::kKeyPageDown);
    EXPECT_EQ(view.Bottom(), 20) << "stops at the newest line";
    view.OnWheel(-1);
    EXPECT_FALSE(view.IsOpen()) << "the wheel down past the newest line closes";

    for (bool rightClick : {true, false}) {
        HistoryOverlay other(display, lines);
        if (rightClick)
            other.OnCancel(1, 1);
        else
            other.OnKeyDown(WindowMessages::kKeyEscape);
        EXPECT_FALSE(other.IsOpen()) << (rightClick ? "right click" : "Esc");
    }
}

TEST(TextHistory, OpensInAScenePausesItAndGivesTheFrameBack)
{
    TestGameFolder folder("historyframe");
    folder.WriteSolidBitmap("BMP/back.bmp", 800, 625, 0x30, 0x60, 0x90);
    ComfortGame game(folder, "#%%\n#PICTURE back.bmp\nA line of the story\nThe next line\n");
    game.Add<HistoryLayer>();
    game.NewGame();
    game.Ticks(40);
    const std::vector<uint32_t> before = game.Frame();

    game.dlg->OnMouseWheel(1);
    EXPECT_TRUE(game.dlg->Overlays().HoldsGame());
    EXPECT_NE(game.Frame(), before) << "the history is drawn over the frame";
    game.dlg->OnLButtonDown(5, 5);  // a click while it is open does not go on with the story
    game.Ticks(5);
    EXPECT_EQ(game.LowerText(), "A line of the story");

    game.dlg->OnRButtonDown(5, 5);
    EXPECT_FALSE(game.dlg->Overlays().Draws());
    EXPECT_EQ(game.Frame(), before) << "closing gives the frame back exactly";

    game.dlg->OnKeyDown(WindowMessages::kKeyPageUp);
    EXPECT_TRUE(game.dlg->Overlays().HoldsGame()) << "PageUp opens it too";
}
