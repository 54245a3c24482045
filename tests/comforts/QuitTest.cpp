#include <gtest/gtest.h>

#include "ComfortGame.h"
#include "comforts/QuitLayer.h"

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
    game.dlg->OnKeyDown(WindowMessages::kKeyEscape);  // Esc again answers no
    EXPECT_FALSE(game.window.Ended());
    EXPECT_FALSE(game.dlg->Overlays().HoldsGame());
    EXPECT_EQ(game.dlg->m_mode, Scene);

    EXPECT_FALSE(game.dlg->OnCloseRequest()) << "closing the window asks the same way";
    EXPECT_FALSE(game.dlg->OnCloseRequest()) << "a second close while asking is the same question";
    game.dlg->OnKeyDown(WindowMessages::kKeyEnter);  // yes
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
