/*
 * Runs the town shop. Enter plays the SHOP_START scene. In the shop panel, items 1 to 3 pick a
 * ruler and then, in the kind panel, weapons or accessories. Item 4 opens the battle's item panel.
 * A click in the chosen list runs that row's buy scene, named by ShopLabel. Each Resume brings
 * back the shop panel, since m_returnPanel is set only at Start. Cancel steps back one level, and
 * from the shop panel it ends the shop with Resume.
 */
#include "modes/ShopMode.h"

#include <cstdio>

#include "app/GameMode.h"
#include "data/DataTables.h"
#include "modes/KingdomBoard.h"
#include "modes/ModeContext.h"

namespace {

constexpr int kRulers = 3;
constexpr int kListRows = 13;
constexpr int kItemPanel = 12;  // the battle's item panel: ITEM_1 to ITEM_5
constexpr int kShopItems = 5;

} // namespace

std::string ShopLabel(int kind, const char* rulerName, int cell)
{
    // A kind of -1 with cell 3 gives "ITEM3_BUY_OK"; kind 0 gives the ruler's name, "_WEPON", the
    // cell and "_BUY_OK"; any other kind of 0 or more uses "_ACC".
    std::string prefix = kind < 0 ? "ITEM" : std::string(rulerName) + (kind == 0 ? "_WEPON" : "_ACC");
    char number[16];
    std::snprintf(number, sizeof number, "%d", cell);
    return prefix + number + "_BUY_OK";
}

CBattleCommandPanel& ShopMode::ItemPanel()
{
    return m_ctx.m_battlePanels[kItemPanel];
}

void ShopMode::Activate(CListPanel& panel)
{
    m_ctx.m_activePanel = &panel;
}

void ShopMode::Redraw()
{
    DrawKingdomBoard(m_ctx, true);
    if (m_ctx.m_activePanel)
        m_ctx.m_activePanel->Draw();
    m_ctx.Present();
}

bool ShopMode::RunScene(const std::string& label)
{
    ModeContext& c = m_ctx;
    c.m_shopScript.JumpToLabel(label);
    c.m_script = &c.m_shopScript;
    c.PushMode(Scene);
    c.SetNextEvent(Enter);
    return true;
}

bool ShopMode::Start()
{
    ModeContext& c = m_ctx;
    m_listPanel = &c.m_equipmentPanels[0];
    Activate(c.m_shopPanel);
    c.m_shopPanel.highlighted = 0;
    // -1 marks that no ruler or kind is chosen yet.
    m_shopRuler = -1;
    m_shopKind = -1;
    c.m_skip = 0;
    m_returnPanel = &c.m_shopPanel;
    return RunScene("SHOP_START");
}

void ShopMode::ClickShopPanel(int item)
{
    ModeContext& c = m_ctx;
    if (item >= 1 && item <= kRulers) {
        m_shopRuler = item - 1;
        m_shopKind = -1;
        Activate(c.m_shopKindPanel);
        Redraw();
    } else if (item == kRulers + 1) {
        m_shopRuler = -1;
        m_shopKind = -1;
        CBattleCommandPanel& items = ItemPanel();
        // All five item cells are enabled each time the list opens.
        for (int i = 0; i < kShopItems; ++i)
            items.cellEnabled[size_t(i)] = 1;
        m_listPanel = &items;
        Activate(items);
        Redraw();
    }
}

void ShopMode::ClickKindPanel(int item)
{
    // The kind panel is only reached through a ruler; anything else would pick no list.
    if ((item != 1 && item != 2) || m_shopRuler < 0 || m_shopRuler >= kRulers)
        return;
    ModeContext& c = m_ctx;
    m_shopKind = item - 1;
    const std::vector<UnitRecord>& table = m_shopKind == 0 ? g_weapons : g_accessories;
    // The panel is ruler + 3 × kind, and its rows start at table row 13 × ruler; for ruler 2 with
    // accessories that is panel 5 and rows 26 to 38. A row is offered when its gold is 0 or more.
    CSelectListPanel& list = c.m_equipmentPanels[m_shopRuler + kRulers * m_shopKind];
    for (int i = 0; i < kListRows; ++i) {
        // A row the table lacks counts as an empty row, whose price of 0 is offered.
        const UnitRecord* row = TableRow(table, kListRows * m_shopRuler + i);
        list.cellEnabled[size_t(i)] = (row ? row->gold : EmptyUnit().gold) >= 0;
    }
    m_listPanel = &list;
    Activate(list);
    Redraw();
}

bool ShopMode::ClickList(int item)
{
    ModeContext& c = m_ctx;
    // The item list is told apart by identity, since m_listPanel also points to equipment lists.
    if (m_listPanel == &ItemPanel()) {
        if (item < 1 || item > kShopItems)
            return false;
        return RunScene(ShopLabel(-1, "", item));
    }
    if (m_shopRuler < 0 || m_shopRuler >= kRulers || item < 1 || item > kListRows)
        return false;
    return RunScene(ShopLabel(m_shopKind, c.m_gameState.characters[m_shopRuler].name, item));
}

bool ShopMode::Handle(int /*x*/, int /*y*/, int event)
{
    ModeContext& c = m_ctx;
    switch (event) {
    case Enter:
        return Start();
    case Resume:
        if (m_returnPanel) {
            Activate(*m_returnPanel);
            // Clearing the highlight keeps the last pick from showing as chosen.
            m_returnPanel->highlighted = 0;
        }
        Redraw();
        return false;
    case Cancel:
        if (c.m_activePanel == &c.m_shopPanel) {
            c.SetNextEvent(Resume);
            return true;
        }
        // The item list (kind below 0) goes straight back to the shop panel; an equipment list
        // goes back to the kind panel.
        if (c.m_activePanel == &c.m_shopKindPanel || (c.m_activePanel == m_listPanel && m_shopKind < 0)) {
            m_shopRuler = -1;
            m_shopKind = -1;
            Activate(c.m_shopPanel);
        } else if (c.m_activePanel == m_listPanel) {
            m_shopKind = -1;
            Activate(c.m_shopKindPanel);
        }
        Redraw();
        return false;
    case Click:
        break;
    default:
        return false;
    }

    const int item = TakeClickedItem();
    if (item == 0)
        return false;
    if (c.m_activePanel == &c.m_shopPanel)
        ClickShopPanel(item);
    else if (c.m_activePanel == &c.m_shopKindPanel)
        ClickKindPanel(item);
    else if (c.m_activePanel == m_listPanel)
        return ClickList(item);
    return false;
}
