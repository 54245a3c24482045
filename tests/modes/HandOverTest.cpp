// The party selection between the scene that asks for a fight and the battle, on the window
// object's own handlers: only the battle is stood in for, by the test ending it.
#include <gtest/gtest.h>

#include <vector>

#include "app/GameDlg.h"
#include "data/GameState.h"
#include "gfx/ButtonPanel.h"
#include "platform/headless/HeadlessMusicDevice.h"
#include "platform/headless/HeadlessSoundPlayer.h"
#include "platform/headless/HeadlessWindow.h"

namespace {

// Runs every mode through the real dialog except the battle. While the mode is Battle, the event
// is only recorded and the base handler is never called, so a test ends the fight itself by
// dispatching Resume.
class NoBattleDlg : public CGameDlg {
public:
    using CGameDlg::CGameDlg;
    // Events the battle mode received, in order; if it stays empty, the hand-over never reached
    // the battle.
    std::vector<int> battleEvents;

protected:
    bool CallModeHandler(int x, int y, int event) override
    {
        if (m_mode == Battle) {
            battleEvents.push_back(event);
            return false;
        }
        return CGameDlg::CallModeHandler(x, y, event);
    }
};

// "#FIGHT", then gold (variable 1) tells which way the scene went on: 7 lost, 9 won.
constexpr const char* kFightScene = "#\n"
                                    "#FIGHT\n"
                                    "#IF $113==1,LOST,WON\n"
                                    "#LABEL WON\n#$1=9\nwon\n"
                                    "#LABEL LOST\n#$1=7\nlost\n";

// One headless dialog with its devices. The main engine holds the fight scene, and the promotion
// engine holds the confirmation text at CHOICE_OK.
struct Machine {
    VirtualClock clock;
    HeadlessWindow window{clock};
    HeadlessMusicDevice music{clock};
    HeadlessSoundPlayer sounds{clock};
    NoBattleDlg dlg{window, clock, music, sounds};
    GameState& s = dlg.m_gameState;

    Machine()
    {
        // Both engines share one variable table, so what either script writes lands in the game
        // state the tests read.
        BuildScriptVariables(dlg.m_scriptVars, s, dlg.m_ruler, dlg.m_actionDone, dlg.m_gameEnd, dlg.m_castleBattle);
        for (CScriptEngine* e : {&dlg.m_mainScript, &dlg.m_promScript})
            e->SetVariableTable(&dlg.m_scriptVars);
        dlg.m_mainScript.LoadFromMemory(kFightScene, "main");
        dlg.m_promScript.LoadFromMemory("#\n#LABEL CHOICE_OK\nsure?\n#END\n", "prom");
        // Starts at a value unlike both 7 and 9, so the result shows which branch of the scene
        // ran.
        s.kingdomValues[0] = 100;
    }

    // Runs the main script as a scene from its start. It stops where #FIGHT hands over to the
    // party selection, or goes straight on when nobody can fight.
    void StartScene()
    {
        dlg.m_script = &dlg.m_mainScript;
        dlg.m_mode = Scene;
        dlg.Dispatch(0, 0, Enter);
    }

    void ClickItem(int item)
    {
        auto* panel = dynamic_cast<CButtonPanel*>(dlg.m_activePanel);
        ASSERT_NE(panel, nullptr);
        // Items count from 1. The point lies two pixels inside the cell's corner, and the pointer
        // moves there before the press, as a real one would.
        const int x = panel->x + panel->cellPos[size_t(item - 1)].x + 2;
        const int y = panel->y + panel->cellPos[size_t(item - 1)].y + 2;
        dlg.OnMouseMove(x, y);
        dlg.OnLButtonDown(x, y);
    }
};

} // namespace

TEST(FightHandOver, NobodyAbleToFightGoesOnAsALostBattle)
{
    Machine m;
    *m.s.PresentFlag(0) = 1;
    m.s.characters[0].hp = 0;
    m.StartScene();
    EXPECT_EQ(m.dlg.m_mode, Scene);
    EXPECT_TRUE(m.dlg.m_modeStack.empty());
    EXPECT_TRUE(m.dlg.battleEvents.empty());
    // The scene took its LOST branch with no selection and no battle.
    EXPECT_EQ(m.s.kingdomValues[0], 7);
}

TEST(FightHandOver, TheMarkedGoToBattleAndTheSceneGoesOnAfterIt)
{
    Machine m;
    *m.s.PresentFlag(0) = 1;
    *m.s.PresentFlag(9) = 1;
    m.s.characters[0].hp = 5;
    m.s.characters[9].hp = 5;
    m.StartScene();
    ASSERT_EQ(m.dlg.m_mode, PartySelect);
    m.ClickItem(1);
    m.ClickItem(6);
    // With fewer than four marked, the right button brings up the OK/Cancel window.
    m.dlg.OnRButtonDown(0, 0);
    m.ClickItem(1);  // OK
    ASSERT_EQ(m.dlg.m_mode, Battle);
    EXPECT_EQ(m.dlg.battleEvents, std::vector<int>{Enter});
    EXPECT_EQ(m.dlg.m_party[0], &m.s.characters[0]);
    EXPECT_EQ(m.dlg.m_party[1], &m.s.characters[9]);
    EXPECT_EQ(m.dlg.m_party[2], nullptr);

    // After the battle ends, the main scene resumes after #FIGHT and takes its WON branch.
    m.dlg.Dispatch(0, 0, Resume);  // the battle is won
    EXPECT_EQ(m.dlg.m_mode, Scene);
    EXPECT_TRUE(m.dlg.m_modeStack.empty());
    EXPECT_EQ(m.dlg.m_script, &m.dlg.m_mainScript);
    EXPECT_EQ(m.s.kingdomValues[0], 9);
}

TEST(FightHandOver, ConfirmationSceneReturnsToTheOkWindow)
{
    Machine m;
    for (int c : {0, 1, 2, 3}) {
        *m.s.PresentFlag(c) = 1;
        m.s.characters[c].hp = 5;
    }
    m.StartScene();
    for (int cell : {1, 2, 3, 4})
        m.ClickItem(cell);
    // The promotion script's confirmation waits at its text line.
    ASSERT_EQ(m.dlg.m_mode, Scene);
    EXPECT_EQ(m.dlg.m_script, &m.dlg.m_promScript);
    // The click ends the confirmation's text line, so the pushed scene returns to the selection
    // with its OK window active.
    m.dlg.OnLButtonDown(0, 0);
    ASSERT_EQ(m.dlg.m_mode, PartySelect);
    EXPECT_EQ(m.dlg.m_activePanel, &m.dlg.m_okCancelPanel);
    m.ClickItem(1);
    EXPECT_EQ(m.dlg.m_mode, Battle);
}
