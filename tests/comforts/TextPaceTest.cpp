/*
 * Checks how fast the lower message window types its text and what a click does while a line is
 * typing, both through a TextPaceLayer that shares a Settings object with the test.
 * PassesToTypeOut counts ticks until every byte of the first line is shown, and stops at 1000 so
 * that a window that stalls cannot loop forever.
 */
#include <gtest/gtest.h>

#include "ComfortGame.h"
#include "comforts/TextPaceLayer.h"

using namespace comforttest;

// Worker passes until the lower balloon has typed out its text.
int PassesToTypeOut(int charactersPerSecond)
{
    TestGameFolder folder("pace");
    ComfortGame game(folder, "#%%\nTwelve bytes\nNext\n");
    auto settings = std::make_shared<Settings>();
    settings->textSpeed = charactersPerSecond;
    game.Add<TextPaceLayer>(settings, 60);
    game.NewGame();
    const CMessageWindow& w = game.dlg->m_messageWindows[0];
    int passes = 0;
    // The loop ends once shownBytes reaches the length of the line's text.
    while (w.shownBytes < int(w.text.size()) && passes < 1000) {
        game.Ticks(1);
        ++passes;
    }
    return passes;
}

TEST(TextPace, TypesAtTheChosenCharactersPerSecond)
{
    // The first byte shows as the line opens; eleven more are typed on the passes.
    struct Case {
        int speed;
        int passes;
    } cases[] = {{0, 11}, {15, 22}, {90, 4}};
    // Twelve bytes with the first shown at once leaves 11 to type. Speed 0 takes 11 passes, one
    // byte each, while 15 takes 22 passes and 90 takes 4.
    for (const Case& c : cases)
        EXPECT_EQ(PassesToTypeOut(c.speed), c.passes) << c.speed;
}

TEST(TextPace, AClickWhileALineTypesShowsItWholeWhenTheSettingIsOn)
{
    for (bool finishes : {true, false}) {
        TestGameFolder folder("clickfinish");
        ComfortGame game(folder, "#%%\nA line that types slowly\nNext\n");
        auto settings = std::make_shared<Settings>();
        settings->clickFinishesLine = finishes;
        game.Add<TextPaceLayer>(settings, 60);
        game.NewGame();
        const CMessageWindow& w = game.dlg->m_messageWindows[0];
        // The line must still be typing, or the click would test nothing.
        ASSERT_LT(w.shownBytes, int(w.text.size()));
        game.dlg->OnLButtonDown(5, 5);
        if (finishes) {
            EXPECT_EQ(game.LowerText(), "A line that types slowly") << "the first click finishes the line";
            EXPECT_EQ(w.shownBytes, int(w.text.size()));
            game.dlg->OnLButtonDown(5, 5);
            EXPECT_EQ(game.LowerText(), "Next") << "the next click goes on";
        } else {
            EXPECT_EQ(game.LowerText(), "Next") << "the game's own rule: the click goes on at once";
        }
    }
}
