/*
 * Tests the battle notice in three steps: the sentence built from a battle's gold and experience
 * changes, when the layer raises a notice over the modes a battle passes through, and where a
 * notice is drawn and when it closes. The layer is driven by hand, with AfterDispatch called after
 * each mode change as a dispatch would. The notice appears only once the modes have returned to
 * the scene below the battle, and only with the setting on. It goes after its shown time on one
 * worker tick, or as soon as the mode moves away from the screen it was raised on.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "ComfortGame.h"
#include "comforts/BattleNoticeLayer.h"
#include "comforts/NoticeOverlay.h"

using namespace comforttest;

// Each part of the sentence is left out when its value is zero, a negative gold value is said as
// "Lost" with its size, and zero for both gives an empty text.
TEST(BattleNotice, SaysWhatTheBattleWonOrCost)
{
    struct Case {
        int64_t gold, exp;
        const char* text;
    } cases[] = {
        {120, 45, "Won 120 gold and 45 experience"},
        {0, 45, "Won 45 experience"},
        {-500, 0, "Lost 500 gold"},
        {0, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BattleNoticeLayer::NoticeText(c.gold, c.exp), c.text);
}

// The same battle runs twice, once with the setting on and once off, each in a fresh folder and
// game.
TEST(BattleNotice, ShowsOnceTheBattleModeHasEndedAndOnlyWhenOn)
{
    for (bool on : {true, false}) {
        TestGameFolder folder("battlenotice");
        ComfortGame game(folder, "#%%\nA line\nAnother\n");
        auto settings = std::make_shared<Settings>();
        settings->battleNotice = on;
        BattleNoticeLayer& layer = game.Add<BattleNoticeLayer>(settings);
        game.NewGame();
        CGameDlg& dlg = *game.dlg;
        // Gold is 1000 when the layer first sees Battle and 500 once the battle is left, so there
        // is a change for the notice to report.
        dlg.m_gameState.kingdomValues[0] = 1000;
        // The modes as a battle moves them, told to the layer as each dispatch would.
        dlg.PushMode(Battle);
        layer.AfterDispatch();
        dlg.m_gameState.kingdomValues[0] = 500;  // a defeat halves the gold
        dlg.PushMode(Scene);                      // a scene over the battle: not over yet
        layer.AfterDispatch();
        EXPECT_FALSE(dlg.Overlays().Draws());
        // The two pops undo the two pushes, the Scene over the battle first and then Battle
        // itself, leaving the scene from before the battle in m_mode.
        for (int i = 0; i < 2; ++i) {
            dlg.m_mode = dlg.m_modeStack.back();
            dlg.m_modeStack.pop_back();
        }
        ASSERT_EQ(dlg.m_mode, Scene);
        layer.AfterDispatch();
        EXPECT_EQ(dlg.Overlays().Draws(), on) << "a notice after the battle, when the setting is on";
        // Advancing the clock by the notice's whole shown time and running one tick is enough for
        // it to close.
        game.clock.Advance(NoticeOverlay::kShownMs);
        game.Ticks(1);
        EXPECT_FALSE(dlg.Overlays().Draws()) << "and it goes by itself";
    }
}

// A notice speaks over the screen it was raised on: at the top of a scene, under the command
// turn's calendar, and gone once the player moves to another screen.
TEST(BattleNotice, KeepsToTheScreenItWasRaisedOnAndClearOfTheCalendar)
{
    TestGameFolder folder("noticeplace");
    ComfortGame game(folder, "#%%\nA line\n");
    game.NewGame();
    CGameDlg& dlg = *game.dlg;
    // Draws a notice for the given mode onto a fresh surface, which SDL fills with zeros, and
    // returns the first row holding any non-zero pixel, or -1 if nothing was drawn. The pitch is
    // divided by 4 to turn bytes into 32-bit pixels. The inner break only ends the row, and the
    // outer loop stops on row >= 0.
    auto firstDrawnRow = [&](int mode) {
        dlg.m_mode = mode;
        NoticeOverlay notice(dlg.m_display, game.clock, "Won 10 gold", &dlg.m_mode);
        SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 800, 625, 32, SDL_PIXELFORMAT_XRGB8888);
        notice.Draw(frame);
        int row = -1;
        for (int y = 0; y < frame->h && row < 0; ++y)
            for (int x = 0; x < frame->w; ++x)
                if (static_cast<const uint32_t*>(frame->pixels)[y * frame->pitch / 4 + x] != 0) {
                    row = y;
                    break;
                }
        SDL_FreeSurface(frame);
        return row;
    };
    const int inScene = firstDrawnRow(Scene);
    EXPECT_GE(inScene, 0);
    EXPECT_LT(inScene, 20) << "at the top of a scene";
    // In CommandTurn the first drawn row must lie below row 128, where Scene puts it above row 20.
    EXPECT_GT(firstDrawnRow(CommandTurn), 128) << "under the command turn's calendar";

    dlg.m_mode = CommandTurn;
    NoticeOverlay notice(dlg.m_display, game.clock, "Saved to slot 1.", &dlg.m_mode);
    // OnTick returns false while the notice stays, and true on the tick where it closes because
    // m_mode no longer matches the mode it was raised in.
    EXPECT_FALSE(notice.OnTick());
    EXPECT_TRUE(notice.IsOpen()) << "it stays while its screen does";
    dlg.m_mode = Status;
    EXPECT_TRUE(notice.OnTick());
    EXPECT_FALSE(notice.IsOpen()) << "and goes when the status screen opens over it";
}
