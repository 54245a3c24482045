/*
 * Tests the text history: HistoryLayer records each line as the player saw it, TextHistory keeps a
 * bounded list, and HistoryOverlay scrolls over and closes on those lines. The recording test
 * plays a short script through a choice, once untranslated and once through a translation filter
 * with a speaker-name lookup, and compares every recorded text, speaker and answer flag. Other
 * tests check that the oldest lines drop off past the cap, that a repeated line counts twice, how
 * the overlay's bottom line moves under wheel and keys, and that opening it in a scene pauses the
 * story and closing gives the frame back unchanged.
 */
#include <gtest/gtest.h>

#include "../modes/TestTranslation.h"
#include "ComfortGame.h"
#include "comforts/HistoryLayer.h"
#include "comforts/HistoryOverlay.h"
#include "data/ConstantTables.h"
#include "data/TextEncoding.h"

using namespace comforttest;

namespace {

// The untranslated case expects this name in the history as GbkToUtf8 converts it.
const std::string kSpeaker = g_speakerNames[1];

// Code page 936's ideographic space, which pads a question's count out from under the list.
const std::string kWideSpace = "\xA1\xA1";
// The history must hold only "Which way?", with the leading count and padding gone.
const std::string kQuestion = "2" + kWideSpace + kWideSpace + "Which way?";

// Narration, a speech above with a name the face table knows, a choice, and the line after it.
std::string StoryWithChoice()
{
    // The speech line starts with an apostrophe followed by the speaker's name. The choice lists
    // Left and Right, and each jumps to its label's line before #END.
    return "#%%\nFirst line\n'" + kSpeaker + " Hello there\n#SEL " + kQuestion +
           "\n#S Left,LEFT\n#S Right,RIGHT\n#LABEL LEFT\nWent left\n#END\n#LABEL RIGHT\nWent right\n#END\n";
}

// Points at the choice's second item and clicks it.
void PickSecondChoice(ComfortGame& game)
{
    const CListPanel& list = game.dlg->m_choicePanel;
    const int x = list.x + 10;
    // This is the middle of the second row: for example, with itemHeight 20 the point is list.y +
    // 30.
    const int y = list.y + list.itemHeight + list.itemHeight / 2;
    game.dlg->OnMouseMove(x, y);
    game.dlg->OnLButtonDown(x, y);
}

} // namespace

// The lines are kept as the player read them, in UTF-8: the original's code page 936 or a
// translation's text with its speaker's name, the question without the count under the list.
TEST(TextHistory, KeepsNarrationSpeakersAndTheChosenAnswerAsShown)
{
    // speakers and texts match the recorded lines one for one, in the order they were shown.
    struct Case {
        bool translated;
        std::vector<std::string> speakers;
        std::vector<std::string> texts;
    } cases[] = {
        {false, {"", GbkToUtf8(kSpeaker), "", "", ""}, {"First line", "Hello there", "Which way?", "Right", "Went right"}},
        {true, {"", "Retiko", "", "", ""}, {"The first line", "Hi", "Where to?", "To the right", "Went right"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.translated);
        TestGameFolder folder("history");
        ComfortGame game(folder, StoryWithChoice());
        TestTranslation english;
        // The translated question keeps its count and wide padding, so the same stripping must
        // hold for translated text. "Went right" has no entry and is kept as written.
        english.to = {{"First line", "The first line"},
                      {"Hello there", "Hi"},
                      {kQuestion, "2\u3000\u3000Where to?"},
                      {"Right", "To the right"}};
        SceneLines::SpeakerNameOf speakerName;
        if (c.translated) {
            game.dlg->m_mainScript.SetTextFilter(&english);
            // Maps only kSpeaker to a name. In the untranslated case the lookup stays empty and
            // the history falls back to the converted raw name.
            speakerName = [](const std::string& name) { return name == kSpeaker ? "Retiko" : ""; };
        }
        // The layer is added before NewGame so that it sees the first line of the scene.
        HistoryLayer& history = game.Add<HistoryLayer>(speakerName);
        game.NewGame();
        // A balloon holding translated text matches only in the form MarkUtf8Text gives, since
        // Shows compares the text exactly.
        game.ClickTo(c.translated ? MarkUtf8Text("Hi") : "Hello there");
        game.dlg->OnLButtonDown(5, 5);  // on to the choice
        ASSERT_GT(game.dlg->m_choicePanel.itemCount, 0);
        PickSecondChoice(game);
        EXPECT_TRUE(game.Shows("Went right"));

        const auto& lines = history.History().Lines();
        ASSERT_EQ(lines.size(), c.texts.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].text, c.texts[i]) << i;
            EXPECT_EQ(lines[i].speaker, c.speakers[i]) << i;
            // Only index 3, the picked "Right", is flagged as an answer. The question and the
            // narration are not.
            EXPECT_EQ(lines[i].answer, i == 3) << i;
        }
    }
}

// Adding 205 lines to a list capped at kMaxLines drops the oldest five, "0" to "4", so "5" comes
// first and "204" last.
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
    // Twenty ticks finish typing the first "Again", so the click moves on to the second one
    // instead of completing the first. The history therefore cannot tell the two lines apart by
    // their text alone.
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
    // Bottom counts one past the newest row shown, so with 20 lines it opens at 20.
    EXPECT_EQ(view.Bottom(), 20) << "opens on the newest line";

    view.OnWheel(1);
    EXPECT_EQ(view.Bottom(), 19);
    view.OnKeyDown(WindowMessages::kKeyUp);
    EXPECT_EQ(view.Bottom(), 18);
    view.OnKeyDown(WindowMessages::kKeyPageUp);
    // PageUp moves back by kRowsShown lines, and the second PageUp is clamped so that Bottom never
    // falls below rows.
    EXPECT_EQ(view.Bottom(), 18 - rows);
    view.OnKeyDown(WindowMessages::kKeyPageUp);
    EXPECT_EQ(view.Bottom(), rows) << "stops with the oldest line at the top";
    view.OnKeyDown(WindowMessages::kKeyDown);
    EXPECT_EQ(view.Bottom(), rows + 1);
    view.OnKeyDown(WindowMessages::kKeyPageDown);
    view.OnKeyDown(WindowMessages::kKeyPageDown);
    EXPECT_EQ(view.Bottom(), 20) << "stops at the newest line";
    view.OnWheel(-1);
    // Scrolling the wheel down while already at the newest line closes the view instead of doing
    // nothing.
    EXPECT_FALSE(view.IsOpen()) << "the wheel down past the newest line closes";

    // The right click and Esc must each close the view on their own.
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
    // A solid background with enough ticks to finish typing keeps the frame still, so "before" can
    // be compared pixel for pixel.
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
    // The lower balloon still holds the first line after five ticks, which shows the click went to
    // the history and not to the story.
    EXPECT_EQ(game.LowerText(), "A line of the story");

    game.dlg->OnRButtonDown(5, 5);
    EXPECT_FALSE(game.dlg->Overlays().Draws());
    EXPECT_EQ(game.Frame(), before) << "closing gives the frame back exactly";

    // Opening with PageUp must work even after the wheel opened and the right click closed the
    // view.
    game.dlg->OnKeyDown(WindowMessages::kKeyPageUp);
    EXPECT_TRUE(game.dlg->Overlays().HoldsGame()) << "PageUp opens it too";
}
