/*
 * Runs the status screen as panels in m_ctx, one active at a time: the character list picks who is
 * shown, and the status window leads to the ruler's weapon or accessory list, the troop-type board
 * or the troop-count panel, each of which returns to the status window. Every change of equipment
 * or troops keeps troopCount within curCommand, moving the difference to or from the shared troop
 * stocks.
 */
#include "modes/StatusMode.h"

#include <cstdint>
#include <string>

#include "app/GameMode.h"
#include "data/ConstantTables.h"
#include "data/DataTables.h"
#include "data/GameState.h"
#include "data/WrapArithmetic.h"
#include "gfx/StatusPanel.h"
#include "gfx/WindowFrame.h"
#include "modes/ModeContext.h"

namespace {

constexpr int kCharacterCells = 12;
constexpr int kStatusWindowSlot = 105;
constexpr int kRulers = 3;
constexpr int kListRows = 13;  // equipment rows per ruler

} // namespace

// The twelve cells form three blocks of four that map to characters out of order: cells 1-4 give
// 0-3, cells 5-8 give 8-11, cells 9-12 give 4-7; cell 6, say, gives 9 (6 + 3).
int CharacterOfCell(int cell)
{
    if (cell >= 1 && cell <= 4)
        return cell - 1;
    if (cell >= 5 && cell <= 8)
        return cell + 3;
    if (cell >= 9 && cell <= 12)
        return cell - 5;
    return -1;
}

int32_t* TroopStockOf(GameState& state, int32_t type)
{
    constexpr int32_t kStocks = int32_t(sizeof state.troopStock / sizeof state.troopStock[0]);
    return type >= 0 && type < kStocks ? &state.troopStock[type] : nullptr;
}

void RecomputeTroopCapacity(GameState& state, CharacterRecord& c)
{
    // Starts again from the base value each time, so removed or replaced equipment leaves no bonus
    // behind; with command 50, a weapon of 20 and an accessory of 10, curCommand becomes 80.
    c.curCommand = c.command;
    if (c.weapon > 0)
        if (const UnitRecord* w = WeaponOf(c))
            c.curCommand = WrapAdd(c.curCommand, w->command);
    if (c.accessory > 0)
        if (const UnitRecord* a = AccessoryOf(c))
            c.curCommand = WrapAdd(c.curCommand, a->command);
    // With 100 troops and curCommand 80, the 20 above the limit go back to the stock of their type
    // and troopCount becomes 80.
    if (c.troopCount > c.curCommand) {
        // Without a stock for the type there is nowhere to return them: they are dropped.
        if (int32_t* stock = TroopStockOf(state, c.troopType))
            *stock = WrapAdd(*stock, int64_t(c.troopCount) - c.curCommand);
        c.troopCount = c.curCommand;
    }
}

CharacterRecord& StatusMode::ShownCharacter()
{
    return m_ctx.m_gameState.characters[m_shown];
}

void StatusMode::Activate(CListPanel& panel)
{
    m_ctx.m_activePanel = &panel;
}

void StatusMode::Start()
{
    ModeContext& c = m_ctx;
    c.m_display.ClearBackBuffer();
    CMarkListPanel& list = c.m_characterPanel;
    for (int b = 1; b <= kCharacterCells; ++b) {
        // A cell is enabled only when its character's present flag exists and is nonzero;
        // cellEnabled index b - 1 stands for cell b.
        const int32_t* joined = c.m_gameState.PresentFlag(CharacterOfCell(b));
        list.cellEnabled[size_t(b - 1)] = joined && *joined != 0;
    }
    list.marks.fill(0);
    list.markMode = 0;
    c.m_skip = 0;
    list.highlighted = 0;
    Activate(list);
}

void StatusMode::ClickCharacterPanel(int cell)
{
    const int ch = CharacterOfCell(cell);
    // Cell 13 and cells outside the list map to -1 and leave the shown character as it was.
    if (ch < 0)
        return;
    ModeContext& c = m_ctx;
    m_shown = ch;
    ReadWindowBitmap(c.m_statusWindow, kStatusWindowSlot,
                     std::string("BMP\\") + ConstantRow(g_statusWindowBitmaps, ch));
    // The window recomputes these as it draws; the troop limits need them even undrawn.
    RecomputeCurrentValues(ShownCharacter());
    c.m_statusWindow.character = &ShownCharacter();
    Activate(c.m_statusWindow);
}

void StatusMode::OpenEquipmentList(int panel, const int32_t* owned)
{
    CSelectListPanel& list = m_ctx.m_equipmentPanels[panel];
    bool any = false;
    // Row i is enabled only when the ruler owns item i; a ruler owning none gets no list and the
    // status window stays active.
    for (int i = 0; i < kListRows; ++i) {
        list.cellEnabled[size_t(i)] = owned[i] != 0;
        any = any || owned[i] != 0;
    }
    if (any)
        Activate(list);
}

void StatusMode::ClickStatusWindow(int item)
{
    ModeContext& c = m_ctx;
    CharacterRecord& ch = ShownCharacter();
    // Only characters 0 to 2 have equipment lists, and only characters 0 to 7 with a nonzero base
    // command can take troops.
    const bool ruler = m_shown < kRulers;
    const bool leadsTroops = m_shown < 8 && ch.command != 0;
    switch (item) {
    case 1:
        if (ruler)
            OpenEquipmentList(m_shown, &c.m_gameState.weaponOwned[kListRows * m_shown]);
        break;
    case 2:
        if (ruler)
            OpenEquipmentList(kRulers + m_shown, &c.m_gameState.accessoryOwned[kListRows * m_shown]);
        break;
    case 3:
        if (leadsTroops)
            Activate(c.m_troopBoard);
        break;
    case 4:
        // A character without a troop type has no stock to count against.
        if (leadsTroops && TroopStockOf(c.m_gameState, ch.troopType)) {
            c.m_numberPanel.value = ch.troopCount;
            Activate(c.m_numberPanel);
        }
        break;
    default:
        break;
    }
}

void StatusMode::ClickEquipmentPanel(int panel, int cell)
{
    ModeContext& c = m_ctx;
    CharacterRecord& ch = ShownCharacter();
    // Panels 0 to 2 are weapons and 3 to 5 accessories, for ruler panel % 3; panel 4 with cell 4
    // gives ruler 1 the accessory 13 * 1 + 4 = 17.
    const int ruler = panel % kRulers;
    if (panel < kRulers)
        ch.weapon = kListRows * ruler + cell;
    else
        ch.accessory = kListRows * ruler + cell;
    RecomputeTroopCapacity(c.m_gameState, ch);
    Activate(c.m_statusWindow);
}

void StatusMode::ClickTroopBoard(int button)
{
    ModeContext& c = m_ctx;
    CharacterRecord& ch = ShownCharacter();
    if (!TroopStockOf(c.m_gameState, button - 1))
        return;
    // All troops of the old type go back to its stock before the type changes, so the character
    // starts at zero troops of the new type.
    if (int32_t* old = TroopStockOf(c.m_gameState, ch.troopType))
        *old = WrapAdd(*old, ch.troopCount);
    ch.troopType = button - 1;
    ch.troopCount = 0;
    Activate(c.m_statusWindow);
}

void StatusMode::ClickNumberPanel(int item)
{
    ModeContext& c = m_ctx;
    CharacterRecord& ch = ShownCharacter();
    CNumberInputPanel& n = c.m_numberPanel;
    int32_t* stock = TroopStockOf(c.m_gameState, ch.troopType);
    switch (item) {
    case 1:
        if (stock) {
            *stock = WrapAdd(*stock, int64_t(ch.troopCount) - n.value);
            ch.troopCount = n.value;
        }
        Activate(c.m_statusWindow);
        break;
    case 2:
        Activate(c.m_statusWindow);
        break;
    case 3:
        if (n.value > 0)
            --n.value;
        break;
    case 4:
        // Raising stops at the character's own troops plus the stock, and at curCommand; the sum
        // is taken in 64 bits so a large stock cannot overflow it.
        if (stock && n.value < int64_t(*stock) + ch.troopCount && n.value < ch.curCommand)
            ++n.value;
        break;
    default:
        break;
    }
}

void StatusMode::Draw()
{
    ModeContext& c = m_ctx;
    if (c.m_activePanel)
        c.m_activePanel->Draw();
    // The troop stock stays in view under every other panel.
    if (c.m_activePanel != &c.m_troopBoard)
        c.m_troopBoard.Draw();
    c.Present();
}

bool StatusMode::Handle(int /*x*/, int /*y*/, int event)
{
    ModeContext& c = m_ctx;
    if (event == Enter || event == Resume) {
        Start();
        Draw();
        return false;
    }

    if (event == Cancel) {
        // On the character list Cancel leaves the mode with a Resume queued; elsewhere it steps
        // back one level, without applying the number panel's value.
        if (c.m_activePanel == &c.m_characterPanel) {
            c.SetNextEvent(Resume);
            return true;
        }
        if (c.m_activePanel == &c.m_statusWindow)
            Activate(c.m_characterPanel);
        else
            Activate(c.m_statusWindow);
        Draw();
        return false;
    }

    if (event != Click)
        return false;
    const int item = TakeClickedItem();
    if (item == 0)
        return false;

    CListPanel* active = c.m_activePanel;
    if (active == &c.m_characterPanel)
        ClickCharacterPanel(item);
    else if (active == &c.m_statusWindow)
        ClickStatusWindow(item);
    else if (active == &c.m_troopBoard)
        ClickTroopBoard(item);
    else if (active == &c.m_numberPanel)
        ClickNumberPanel(item);
    else
        for (int p = 0; p < 2 * kRulers; ++p)
            if (active == &c.m_equipmentPanels[p])
                ClickEquipmentPanel(p, item);
    Draw();
    return false;
}
