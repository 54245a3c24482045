// The click tables of the command menus and the number window.
#include <filesystem>
#include <string>

#include "app/GameMode.h"
#include "data/ConstantTables.h"
#include "data/DataTables.h"
#include "data/SaveSlots.h"
#include "modes/CommandTurnMode.h"
#include "modes/KingdomRules.h"
#include "modes/ModeContext.h"
#include "platform/MessageBox.h"
#include "platform/EngineTexts.h"

namespace {

// Indices into m_commandMenus. Menus 0 to 2 are the rulers' own, and each second page is its first
// page plus one.
enum MenuNumber : int {
    DungeonMenu = 3,
    TroopMenu = 4,
    HireMenu = 5,
    MercenaryMenu = 6,
    SaveMenu = 7,
    ResearchMenu = 9,
    ResearchPage2 = 10,
    BuildMenu = 11,
    BuildPage2 = 12,
    FamiliarMenu = 13,
};

// Menus have items 1 to 10, and ClickMenu rejects anything outside that range.
constexpr int kCommandCount = 10;
constexpr int kReturnItem = 5;  // RETURN of the small menus
constexpr int kPageItem = 10;   // NEXT on a first page, RETURN on a second

// What an item of a ruler's menu does; the menu field counts only for Menu.
enum class RulerCommand { Scene, Menu, Dungeon, Status, Shop, EndAction };
struct RulerButton {
    RulerCommand command;
    int menu;  // for RulerCommand::Menu
};

constexpr RulerButton kScene{RulerCommand::Scene, 0};
constexpr RulerButton kDungeon{RulerCommand::Dungeon, 0};
constexpr RulerButton kStatus{RulerCommand::Status, 0};
constexpr RulerButton kShop{RulerCommand::Shop, 0};
constexpr RulerButton kEnd{RulerCommand::EndAction, 0};
constexpr RulerButton Opens(int menu)
{
    return {RulerCommand::Menu, menu};
}

// Items 1 to 10 of the three rulers' menus.
constexpr RulerButton kRulerButtons[3][kCommandCount] = {
    {kScene, kScene, Opens(TroopMenu), Opens(HireMenu), kScene, kDungeon, kStatus, kScene, Opens(SaveMenu), kEnd},
    {kScene, kScene, kScene, kScene, kScene, kDungeon, kStatus, kScene, kScene, kEnd},
    {kShop, Opens(MercenaryMenu), kScene, Opens(BuildMenu), kScene, kDungeon, kStatus, Opens(FamiliarMenu),
     Opens(ResearchMenu), kEnd},
};

} // namespace

CCommandMenuPanel& CommandTurnMode::ShownMenu()
{
    // m_menu indexes the command menu array directly, so it must stay a valid index.
    return m_ctx.m_commandMenus[m_menu];
}

bool CommandTurnMode::RunScene(CScriptEngine& script, const std::string& label)
{
    script.JumpToLabel(label);
    m_ctx.m_script = &script;
    m_ctx.PushMode(Scene);
    m_ctx.SetNextEvent(Enter);
    return true;
}

bool CommandTurnMode::PushModeFromMenu(int mode)
{
    m_ctx.PushMode(mode);
    m_ctx.SetNextEvent(Enter);
    return true;
}

void CommandTurnMode::ShowMenu(int menu)
{
    m_menu = menu;
    m_ctx.m_activePanel = &ShownMenu();
}

void CommandTurnMode::OpenMenu(int menu)
{
    // The menu being left is pushed so CloseMenu can restore it; CloseMenu does nothing on an
    // empty stack.
    m_menuStack.push_back(m_menu);
    ShowMenu(menu);
}

void CommandTurnMode::CloseMenu()
{
    if (m_menuStack.empty())
        return;
    const int menu = m_menuStack.back();
    m_menuStack.pop_back();
    ShowMenu(menu);
}

bool CommandTurnMode::ClickMenu(int item)
{
    // An out-of-range item ends the event without a redraw.
    if (item < 1 || item > kCommandCount)
        return Finish(false);
    switch (m_menu) {
    case 0:
    case 1:
    case 2:
        return ClickRulerMenu(item);
    case DungeonMenu:
        return ClickDungeonMenu(item);
    case TroopMenu:
    case FamiliarMenu:
        return ClickTroopMenu(item);
    case HireMenu:
    case MercenaryMenu:
        return ClickSceneListMenu(item);
    case SaveMenu:
        return ClickSaveMenu(item);
    case ResearchMenu:
    case ResearchPage2:
    case BuildMenu:
    case BuildPage2:
        return ClickResearchMenu(item);
    default:
        return Finish(false);
    }
}

bool CommandTurnMode::ClickRulerMenu(int item)
{
    // Only menus 0 to 2 reach here, so the row is the ruler and item 1 is column 0.
    const RulerButton& button = kRulerButtons[m_menu][item - 1];
    switch (button.command) {
    case RulerCommand::Menu:
        OpenMenu(button.menu);
        return Finish(true);
    case RulerCommand::Dungeon:
        return EnterDungeon();
    case RulerCommand::Status:
        return PushModeFromMenu(Status);
    case RulerCommand::Shop:
        return PushModeFromMenu(Shop);
    case RulerCommand::EndAction:
        m_ctx.m_actionDone = 1;
        return Finish(true);
    case RulerCommand::Scene:
        break;
    }
    // Scene buttons jump the prom script to the label CommandKey(m_menu, item).
    return RunScene(m_ctx.m_promScript, CommandKey(m_menu, item));
}

bool CommandTurnMode::ClickDungeonMenu(int item)
{
    switch (item) {
    case DungeonNext:
    case DungeonBack:
    case DungeonSearch:
        return WalkOrSearch(item);
    case 4:
        return PushModeFromMenu(Status);
    case 10:
        LeaveDungeon();
        m_ctx.m_actionDone = 1;
        return Finish(true);
    default:
        return Finish(false);
    }
}

// The troop's scene runs first; the number window waits under it for the count.
bool CommandTurnMode::ClickTroopMenu(int item)
{
    if (item == kReturnItem) {
        CloseMenu();
        return Finish(true);
    }
    if (item > 3)
        return Finish(false);
    // The troop menu's items 1 to 3 buy types 0 to 2, and the familiar menu's buy types 3 to 5;
    // for example familiar item 2 gives type 4.
    m_buyType = m_menu == TroopMenu ? item - 1 : item + 2;
    // The window opens before the scene is pushed. m_popupOpen stays set, so OnResume makes the
    // number window active again when the scene ends.
    OpenNumberWindow(0);
    return RunScene(m_ctx.m_promScript, CommandKey(m_menu, item));
}

bool CommandTurnMode::ClickSceneListMenu(int item)
{
    if (item == kReturnItem) {
        CloseMenu();
        return Finish(true);
    }
    if (item > 4)
        return Finish(false);
    // Clearing battleLost means OnResume sees only a loss from this scene.
    m_ctx.m_gameState.battleLost = 0;
    return RunScene(m_ctx.m_promScript, CommandKey(m_menu, item));
}

bool CommandTurnMode::ClickSaveMenu(int item)
{
    if (item >= 1 && item <= 3) {
        // Items 1 to 3 save to slots 0 to 2, and the menu closes whether or not the save worked.
        SaveToSlot(item - 1);
        CloseMenu();
        return Finish(true);
    }
    if (item == kReturnItem) {
        CloseMenu();
        return Finish(true);
    }
    return Finish(false);
}

// A save that did not reach the disk is said so, with what became of the slot; the game goes
// on either way.
void CommandTurnMode::SaveToSlot(int slot)
{
    const auto path = SaveSlotWritePath(slot);
    std::error_code ec;
    // Existence is checked before saving, so a failure message can say whether the old slot
    // survived.
    const bool existed = path && std::filesystem::exists(*path, ec);
    std::string problem;
    if (SaveGame(m_ctx.m_gameState, slot, m_ctx.m_mainScript, &problem))
        return;
    ShowErrorBox(EngineText("スロット{1}にセーブできませんでした。", {std::to_string(slot + 1)}) + "\n" + problem + "; " +
                 (existed ? EngineText("the old slot is kept") : EngineText("the slot stays empty")));
}

bool CommandTurnMode::ClickResearchMenu(int item)
{
    if (item == kPageItem) {
        // First pages open the next index: ResearchMenu 9 opens 10, and BuildMenu 11 opens 12.
        if (m_menu == ResearchMenu || m_menu == BuildMenu) {
            OpenMenu(m_menu + 1);
        } else {
            // RETURN on a second page goes back past the first to the ruler's menu.
            CloseMenu();
            // The first pop leaves page two and the second leaves page one, landing on the ruler
            // menu that opened it.
            CloseMenu();
        }
        return Finish(true);
    }
    // Every other item on either page runs its scene.
    return RunScene(m_ctx.m_promScript, CommandKey(m_menu, item));
}

void CommandTurnMode::OpenNumberWindow(int value)
{
    ModeContext& c = m_ctx;
    c.m_numberPanel.value = value;
    // m_popupOpen tells OnClick, OnCancel and Redraw that the number window is up.
    m_popupOpen = true;
    c.m_activePanel = &c.m_numberPanel;
}

void CommandTurnMode::CloseNumberWindow()
{
    m_popupOpen = false;
    m_ctx.m_activePanel = &ShownMenu();
}

bool CommandTurnMode::ClickNumberWindow(int item)
{
    // Item 1 confirms, 2 closes, 3 lowers and 4 raises; every item redraws.
    switch (item) {
    case 1:
        ConfirmNumber();
        break;
    case 2:
        CloseNumberWindow();
        break;
    case 3:
        LowerNumber();
        break;
    case 4:
        RaiseNumber();
        break;
    default:
        break;
    }
    return Finish(true);
}

void CommandTurnMode::ConfirmNumber()
{
    ModeContext& c = m_ctx;
    const int32_t value = c.m_numberPanel.value;
    // EnterDungeon sets m_buyType to -1, so a negative value means the number is a start floor.
    if (m_buyType < 0) {
        // The start floor; the dungeon music starts with the next Resume in the dungeon.
        c.m_gameState.floor = value;
        ShowMenu(DungeonMenu);
        c.m_inDungeon = 1;
        CloseNumberWindow();
        return;
    }
    // Buying nothing is a change of mind, not an action.
    if (value == 0) {
        CloseNumberWindow();
        return;
    }
    // Marking the action done lets Finish move on to the next ruler or the next week.
    BuyTroops(c.m_gameState, m_buyType, value);
    CloseNumberWindow();
    c.m_actionDone = 1;
}

void CommandTurnMode::LowerNumber()
{
    int& value = m_ctx.m_numberPanel.value;
    // A troop count may drop to 0, but a start floor stops at 1.
    const int lowest = m_buyType >= 0 ? 0 : 1;
    if (value > lowest)
        --value;
}

void CommandTurnMode::RaiseNumber()
{
    int& value = m_ctx.m_numberPanel.value;
    // A count rises only if value + 1 troops can be paid for; a floor rises only up to
    // StartFloorLimit.
    const bool more = m_buyType >= 0 ? CanPayForTroops(m_ctx.m_gameState, m_buyType, value + 1)
                                     : value < StartFloorLimit();
    if (more)
        ++value;
}
