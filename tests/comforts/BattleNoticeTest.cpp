#include <gtest/gtest.h>

#include "ComfortGame.h"
#include "comforts/BattleNoticeLayer.h"
#include "comforts/NoticeOverlay.h"

using namespace comforttest;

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
        dlg.m_gameState.kingdomValues[0] = 1000;
        // The modes as a battle moves them, told to the layer as each dispatch would.
        dlg.PushMode(Battle);
        layer.AfterDispatch();
        dlg.m_gameState.kingdomValues[0] = 500;  // a defeat halves the gold
        dlg.PushMode(Scene);                      // a scene over the battle: not over yet
        layer.AfterDispatch();
        EXPECT_FALSE(dlg.Overlays().Draws());
        for (int i = 0; i < 2; ++i) {
            dlg.m_mode = dlg.m_modeStack.back();
            dlg.m_modeStack.pop_back();
        }
        ASSERT_EQ(dlg.m_mode, Scene);
        layer.AfterDispatch();
        EXPECT_EQ(dlg.Overlays().Draws(), on) << "a notice after the battle, when the setting is on";
        game.clock.Advance(NoticeOverlay::kShownMs);
        game.Ticks(1);
        EXPECT_FALSE(dlg.Overlays().Draws()) << "and it goes by itself";
    }
}
