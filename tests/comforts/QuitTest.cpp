/*
 * Tests QuitLayer's quit question. With confirmQuit on, Esc or a window close request during a
 * game opens a QuestionOverlay, and the window ends only on "yes". Esc or a second close request
 * while the question stands answers no or asks the same question again. On the title screen, or
 * with the setting off, Esc ends the window at once.
 */
#include <gtest/gtest.h>

#include "ComfortGame.h"
#include "comforts/QuitLayer.h"
#include "overlay/QuestionOverlay.h"

using namespace comforttest;

namespace {

const std::string kStory = "#%%\nA line\nAnother line\n";

std::shared_ptr<Settings> Confirming(bool confirm)
{
    auto s = std::make_shared<Settings>();
    s->confirmQuit = confirm;
    return s;
}

} // namespace

TEST(QuitQuestion, EscInAGameAsksAndOnlyYesQuits)
{
    TestGameFolder folder("quit");
    ComfortGame game(folder, kStory);
    game.Add<QuitLayer>(Confirming(true));
    game.NewGame();

    game.dlg->OnKeyDown(WindowMessages::kKeyEscape);
    EXPECT_FALSE(game.window.Ended());
    ASSERT_TRUE(game.dlg->Overlays().HoldsGame());
    // Each answer of no must leave the game running in its scene with no overlay holding it.
    game.dlg->OnKeyDown(WindowMessages::kKeyEscape);  // Esc again answers no
    EXPECT_FALSE(game.window.Ended());
    EXPECT_FALSE(game.dlg->Overlays().HoldsGame());
    EXPECT_EQ(game.dlg->m_mode, Scene);

    // OnCloseRequest returns false while the question holds the window open.
    EXPECT_FALSE(game.dlg->OnCloseRequest()) << "closing the window asks the same way";
    EXPECT_FALSE(game.dlg->OnCloseRequest()) << "a second close while asking is the same question";
    auto* question = dynamic_cast<const QuestionOverlay*>(game.dlg->Overlays().Top());
    ASSERT_NE(question, nullptr);
    // The button rectangles come from the open question, because Enter answers with whichever
    // button is under the pointer.
    const Rect no = question->ButtonRect(QuestionOverlay::kNo);
    const Rect yes = question->ButtonRect(QuestionOverlay::kYes);
    game.dlg->OnMouseMove(no.left + 2, no.top + 2);
    game.dlg->OnKeyDown(WindowMessages::kKeyEnter);  // Enter on "no"
    EXPECT_FALSE(game.window.Ended()) << "Enter answers with the button under the pointer";
    EXPECT_FALSE(game.dlg->Overlays().HoldsGame());

    EXPECT_FALSE(game.dlg->OnCloseRequest());
    game.dlg->OnMouseMove(yes.left + 2, yes.top + 2);
    game.dlg->OnKeyDown(WindowMessages::kKeyEnter);  // Enter on "yes"
    EXPECT_TRUE(game.window.Ended());
}

TEST(QuitQuestion, TheTitleAndConfirmQuitNoQuitAtOnce)
{
    struct Case {
        bool confirm;
        bool inGame;
    } cases[] = {{true, false}, {false, true}};
    for (const Case& c : cases) {
        TestGameFolder folder("quitnow");
        ComfortGame game(folder, kStory);
        game.Add<QuitLayer>(Confirming(c.confirm));
        if (c.inGame)
            game.NewGame();
        else
            game.StartAtTitle();
        game.dlg->OnKeyDown(WindowMessages::kKeyEscape);
        EXPECT_TRUE(game.window.Ended()) << c.confirm << c.inGame;
    }
}
