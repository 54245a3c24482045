#pragma once
#include <string>
#include <vector>

#include "modes/ModeHandler.h"

class CCommandMenuPanel;
class CScriptEngine;
class CharacterRecord;
struct DungeonFloorRecord;

// Mode CommandTurn: each ruler's weekly action from the command menus, and the dungeon.
// The rules are spread by subject: the turn's flow here, the menus' click tables in
// CommandMenus.cpp, the dungeon in DungeonWalk.cpp, the arithmetic in KingdomRules and the
// board in KingdomBoard.
class CommandTurnMode final : public ModeHandler {
public:
    using ModeHandler::ModeHandler;
    bool Handle(int x, int y, int event) override;

    // Mode state, exposed read-only for tests and tools.
    int Menu() const { return m_menu; }
    const std::vector<int>& MenuStack() const { return m_menuStack; }
    bool NumberWindowOpen() const { return m_popupOpen; }
    int BuyType() const { return m_buyType; }
    bool EncounterPending() const { return m_encounter; }

private:
    // The turn's flow.
    bool OnEnter();
    bool OnClick();
    bool OnResume();
    bool OnCancel();
    bool Finish(bool redraw);
    void Redraw();

    // Menus (CommandMenus.cpp).
    bool ClickMenu(int item);
    bool ClickRulerMenu(int item);
    bool ClickDungeonMenu(int item);
    bool ClickTroopMenu(int item);
    bool ClickSceneListMenu(int item);
    bool ClickSaveMenu(int item);
    bool ClickResearchMenu(int item);
    void SaveToSlot(int slot);
    bool ClickNumberWindow(int item);
    void ConfirmNumber();
    void LowerNumber();
    void RaiseNumber();
    void OpenMenu(int menu);
    void CloseMenu();
    void ShowMenu(int menu);
    void OpenNumberWindow(int value);
    void CloseNumberWindow();
    CCommandMenuPanel& ShownMenu();
    bool RunScene(CScriptEngine& script, const std::string& label);
    bool RunMazeScene();
    bool PushModeFromMenu(int mode);

    // The dungeon (DungeonWalk.cpp).
    bool EnterDungeon();
    bool WalkOrSearch(int item);
    bool StartDungeonBattle(CharacterRecord* ruler, const DungeonFloorRecord& floor);
    void LeaveDungeon();
    int StartFloorLimit() const;
    CharacterRecord* CurrentRuler();

    int m_menu = 0;
    std::vector<int> m_menuStack;
    bool m_popupOpen = false;  // the number window
    int m_buyType = -1;        // troop type bought, or -1 while choosing the start floor
    bool m_encounter = false;  // a dungeon battle whose outcome is still to be handled
};
