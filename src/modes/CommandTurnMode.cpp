#include "modes/CommandTurnMode.h"

#include "app/GameMode.h"
#include "modes/KingdomBoard.h"
#include "modes/KingdomRules.h"
#include "modes/ModeContext.h"

bool CommandTurnMode::Handle(int /*x*/, int /*y*/, int event)
{
    switch (event) {
    case Enter:
        return OnEnter();
    case Click:
        return OnClick();
    case Resume:
        return OnResume();
    case Cancel:
        return OnCancel();
    default:
        return Finish(false);
    }
}

bool CommandTurnMode::OnEnter()
{
    ModeContext& c = m_ctx;
    c.m_display.ClearBackBuffer();
    c.m_audio.PlayMusic(kCastleMusic);

    c.m_gameState.battleLost = 0;
    c.m_actionDone = 0;
    m_menuStack.clear();
    c.m_ruler = 0;
    m_menu = 0;
    c.m_activePanel = &ShownMenu();
    c.m_activePanel->highlighted = 0;
    m_buyType = -1;
    m_popupOpen = false;
    c.m_skip = 0;
    m_encounter = false;

    // A game just loaded restarts the turn it was saved in: the week has already begun.
    if (c.m_continueGame)
        c.m_continueGame = 0;
    else
        StartOfTurnRecovery(c.m_gameState);
    return Finish(true);
}

bool CommandTurnMode::OnClick()
{
    ModeContext& c = m_ctx;
    const int item = TakeClickedItem();
    if (item == 0)
        return Finish(false);
    CListPanel* panel = c.m_activePanel;
    if (m_popupOpen && panel == &c.m_numberPanel)
        return ClickNumberWindow(item);
    if (panel == &ShownMenu())
        return ClickMenu(item);
    return Finish(false);
}

bool CommandTurnMode::OnResume()
{
    ModeContext& c = m_ctx;
    GameState& s = c.m_gameState;
    c.m_audio.PlayMusic(c.m_inDungeon ? kDungeonMusic : kCastleMusic);

    if (m_encounter) {
        m_encounter = false;
        if (s.battleLost == 0)
            return RunMazeScene();
        // A lost dungeon battle sends the ruler home and ends the action.
        c.m_inDungeon = 0;
        c.m_actionDone = 1;
        s.battleLost = 0;
    } else if (s.battleLost != 0) {
        // A scripted battle lost in a command's scene, or nobody could fight.
        c.m_actionDone = 1;
        s.battleLost = 0;
    }

    c.m_activePanel = m_popupOpen ? static_cast<CListPanel*>(&c.m_numberPanel) : &ShownMenu();
    c.m_activePanel->highlighted = 0;
    ApplyResearchSkills(s);
    return Finish(true);
}

bool CommandTurnMode::OnCancel()
{
    ModeContext& c = m_ctx;
    if (m_popupOpen && c.m_activePanel == &c.m_numberPanel)
        CloseNumberWindow();
    else if (!m_menuStack.empty())
        CloseMenu();
    return Finish(true);
}

// Ends the event: the end of the game loop, the end of a ruler's action (and after the third
// ruler the end of the week), or a redraw.
bool CommandTurnMode::Finish(bool redraw)
{
    ModeContext& c = m_ctx;
    if (c.m_gameEnd == 1) {
        c.m_mainScript.JumpToLabel("END");
        c.m_script = &c.m_mainScript;
        c.m_ruler = 0;
        c.SetNextEvent(Resume);
        return true;
    }
    if (c.m_actionDone) {
        c.m_actionDone = 0;
        m_menuStack.clear();
        if (c.m_ruler < 2) {
            // A ruler number a script left below 0 starts over with the first ruler.
            c.m_ruler = c.m_ruler < 0 ? 0 : c.m_ruler + 1;
            m_menu = c.m_ruler;
            c.m_activePanel = &ShownMenu();
            m_buyType = -1;
            Redraw();
            return false;
        }
        // Mended: the last week stays the last instead of wrapping to one no save can load.
        c.m_gameState.week = SaturateAdd(c.m_gameState.week, 1);
        c.m_script = &c.m_mainScript;
        c.m_ruler = 0;
        c.SetNextEvent(Resume);
        return true;
    }
    if (redraw)
        Redraw();
    return false;
}

// While the number window is active the menu under it is not drawn.
void CommandTurnMode::Redraw()
{
    ModeContext& c = m_ctx;
    DrawKingdomBoard(c, false);
    if (c.m_activePanel)
        c.m_activePanel->Draw();
    if (m_popupOpen && c.m_activePanel != &c.m_numberPanel)
        c.m_numberPanel.Draw();
    c.Present();
}
