/*
 * Drives the status screen through the test dialog: the character list offers characters whose
 * present flag is set, and a pick opens that character's status window. Its four items open the
 * weapon list, the accessory list, the troop board and the troop count panel when the character
 * can use them. Equipping recomputes troop capacity and returns troops above it to their type's
 * stock, while a new troop type or count moves troops between the character and the stocks. The
 * last test calls RecomputeTroopCapacity and RecomputeCurrentValues directly at the 32-bit limits.
 */
#include "ModeTestSupport.h"

#include <climits>
#include <functional>

#include "gfx/StatusPanel.h"

using namespace modetest;

namespace {

struct StatusFixture : Fixture {
    GameState& s = dlg.m_gameState;

    StatusFixture()
    {
        // Characters 0-5 and 8 start present; tests switch flags before opening the list.
        for (int c : {0, 1, 2, 3, 4, 5, 8})
            *s.PresentFlag(c) = 1;
    }

    // Opens the status screen from the command turn and picks the character of `cell`.
    void Show(int cell)
    {
        Open(Status, CommandTurn);
        ClickItem(cell);
        ASSERT_EQ(dlg.m_activePanel, &dlg.m_statusWindow);
    }
};

} // namespace

TEST(StatusScreen, OffersJoinedCharactersAndShowsTheOnePicked)
{
    StatusFixture f;
    *f.s.PresentFlag(3) = 0;
    *f.s.PresentFlag(10) = 1;  // cell 7
    // Left over from a party selection.
    f.dlg.m_characterPanel.marks.fill(1);
    f.dlg.m_characterPanel.markMode = 1;
    f.dlg.m_characterPanel.cellEnabled[12] = 0;

    f.Open(Status, CommandTurn);
    // Cells are not in character order: cell 1 is character 0, 4 is 3, 5 is 8, 7 is 10, 9 is 4 and
    // 10 is 5, so flag 3 off and flag 10 on give this list.
    const std::array<uint8_t, 13> expected{1, 1, 1, 0, 1, 0, 1, 0, 1, 1, 0, 0, 0};
    EXPECT_EQ(f.dlg.m_characterPanel.cellEnabled, expected);
    // The mark mode and marks left by the party selection are cleared on opening.
    EXPECT_EQ(f.dlg.m_characterPanel.markMode, 0);
    EXPECT_EQ(f.dlg.m_characterPanel.marks, (std::array<uint8_t, 13>{}));
    EXPECT_EQ(f.dlg.m_activePanel, &f.dlg.m_characterPanel);

    f.ClickItem(4);  // character 3 has not joined
    EXPECT_EQ(f.dlg.m_activePanel, &f.dlg.m_characterPanel);

    struct Case {
        int cell;
        int character;
    } cases[] = {{2, 1}, {7, 10}, {9, 4}, {5, 8}};
    // The right button goes back to the list after each pick, so every case starts from it.
    for (const Case& c : cases) {
        f.ClickItem(c.cell);
        EXPECT_EQ(f.dlg.m_activePanel, &f.dlg.m_statusWindow) << c.cell;
        EXPECT_EQ(f.dlg.status.Shown(), c.character) << c.cell;
        EXPECT_EQ(f.dlg.m_statusWindow.character, &f.s.characters[c.character]) << c.cell;
        f.RightClick();
        EXPECT_EQ(f.dlg.m_activePanel, &f.dlg.m_characterPanel);
    }
}

TEST(StatusScreen, StatusWindowItemsOpenOnlyWhatTheCharacterHas)
{
    struct Case {
        const char* what;
        int cell;
        int item;
        std::function<void(GameState&)> setUp;
        std::function<CListPanel*(CGameDlg&)> expected;
    };
    auto statusWindow = [](CGameDlg& d) -> CListPanel* { return &d.m_statusWindow; };
    // Items are 1 weapons, 2 accessories, 3 troop type, 4 troop count; rulers 0-2 sit at cells
    // 1-3. Ruler 2 owning accessory row 38, one of rows 26-38, opens panel 2 + 3 = 5.
    const Case cases[] = {
        {"ruler 1 with weapon row 15", 2, 1, [](GameState& s) { s.weaponOwned[15] = 1; },
         [](CGameDlg& d) -> CListPanel* { return &d.m_equipmentPanels[1]; }},
        {"ruler 2 accessory row 38", 3, 2, [](GameState& s) { s.accessoryOwned[38] = 2; },
         [](CGameDlg& d) -> CListPanel* { return &d.m_equipmentPanels[5]; }},
        {"ruler 0 owns only another ruler's accessory", 1, 2, [](GameState& s) { s.accessoryOwned[13] = 1; },
         statusWindow},
        {"character 4 has no equipment list", 9, 1, [](GameState& s) { s.weaponOwned[0] = 1; }, statusWindow},
        {"character 4 accessory", 9, 2, [](GameState& s) { s.accessoryOwned[0] = 1; }, statusWindow},
        {"troop type with command", 4, 3, [](GameState& s) { s.characters[3].command = 4; },
         [](CGameDlg& d) -> CListPanel* { return &d.m_troopBoard; }},
        {"troop count with command", 4, 4, [](GameState& s) { s.characters[3].command = 4; },
         [](CGameDlg& d) -> CListPanel* { return &d.m_numberPanel; }},
        {"troop type without command", 4, 3, [](GameState& s) { s.characters[3].command = 0; }, statusWindow},
        {"troop count without command", 4, 4, [](GameState& s) { s.characters[3].command = 0; }, statusWindow},
        {"character 8 leads no troops", 5, 3, [](GameState& s) { s.characters[8].command = 4; }, statusWindow},
        {"troop count without a troop type", 4, 4,
         [](GameState& s) {
             s.characters[3].command = 4;
             s.characters[3].troopType = -1;
         },
         statusWindow},
        {"troop count of a type without stock", 4, 4,
         [](GameState& s) {
             s.characters[3].command = 4;
             s.characters[3].troopType = 6;
         },
         statusWindow},
    };
    // A fresh fixture per case, so ownership and command changes never carry over.
    for (const Case& c : cases) {
        StatusFixture f;
        c.setUp(f.s);
        f.Show(c.cell);
        f.ClickItem(c.item);
        EXPECT_EQ(f.dlg.m_activePanel, c.expected(f.dlg)) << c.what;
    }
}

TEST(StatusScreen, EquipmentListOffersExactlyTheOwnedRows)
{
    StatusFixture f;
    f.s.weaponOwned[13] = 1;
    f.s.weaponOwned[20] = 3;
    f.s.weaponOwned[26] = 1;  // ruler 2's
    f.dlg.m_equipmentPanels[1].cellEnabled.fill(1);
    f.Show(2);
    f.ClickItem(1);
    // Rows 13 and 20 are cells 0 and 7; an owned count of 3 still enables just one cell, and row
    // 26 belongs to ruler 2.
    const std::array<uint8_t, 13> expected{1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(f.dlg.m_equipmentPanels[1].cellEnabled, expected);
}

TEST(StatusScreen, EquipmentChangeRecomputesCapacityAndReturnsTheExcess)
{
    struct Case {
        const char* what;
        int item;        // status window item: 1 weapon, 2 accessory
        int row;         // 0-based row of the table, owned and clicked
        int32_t command; // of that row
        int32_t troopType;
        int32_t troopCount;
        int32_t curCommand, troopsAfter, stockAfter;
    };
    // First case: command 5 with weapon bonus -3 gives capacity 2, so 3 of the 5 troops go back to
    // stock type 2, 10 + 3 = 13.
    const Case cases[] = {
        {"weapon -3 on command 5 with 5 troops", 1, 13 + 4, -3, 2, 5, 2, 2, 13},
        {"accessory +2 keeps the troops", 2, 13 + 0, 2, 2, 5, 7, 5, 10},
        {"no troop type: the excess is dropped", 1, 13 + 4, -3, -1, 5, 2, 2, 10},
        {"type past the stocks: dropped too", 1, 13 + 4, -3, 6, 5, 2, 2, 10},
        {"a row the table lacks adds nothing", 1, 13 + 12, 0, 2, 5, 5, 5, 10},
    };
    for (const Case& c : cases) {
        StatusFixture f;
        // Weapons get rows 0-17 only, so weapon row 25 in the last case lies past the table.
        g_weapons.assign(13 + 5, Unit(0, 0));
        g_accessories.assign(26, Unit(0, 0));
        if (c.command != 0)
            (c.item == 1 ? g_weapons : g_accessories)[size_t(c.row)].command = c.command;
        (c.item == 1 ? f.s.weaponOwned : f.s.accessoryOwned)[c.row] = 1;
        CharacterRecord& ruler = f.s.characters[1];
        ruler.command = 5;
        ruler.troopType = c.troopType;
        ruler.troopCount = c.troopCount;
        for (int32_t& stock : f.s.troopStock)
            stock = 10;

        f.Show(2);
        f.ClickItem(c.item);
        // Row 13 + k is cell k + 1 of ruler 1's list.
        f.ClickItem(c.row - 13 + 1);
        EXPECT_EQ(f.dlg.m_activePanel, &f.dlg.m_statusWindow) << c.what;
        // The equipped slot holds the 1-based row.
        EXPECT_EQ(c.item == 1 ? ruler.weapon : ruler.accessory, c.row + 1) << c.what;
        EXPECT_EQ(ruler.curCommand, c.curCommand) << c.what;
        EXPECT_EQ(ruler.troopCount, c.troopsAfter) << c.what;
        // A troop type of -1 or 6 matches no stock index here, so all six stocks must stay 10.
        for (int t = 0; t < 6; ++t)
            EXPECT_EQ(f.s.troopStock[t], t == c.troopType ? c.stockAfter : 10) << c.what << " stock " << t;
    }
}

TEST(StatusScreen, NewTroopTypeReturnsTheLedTroops)
{
    struct Case {
        int32_t oldType;
        std::array<int32_t, 6> stockAfter;
    } cases[] = {
        {1, {3, 7, 3, 3, 3, 3}},
        {-1, {3, 3, 3, 3, 3, 3}},  // nothing to return them to
        {6, {3, 3, 3, 3, 3, 3}},
    };
    for (const Case& c : cases) {
        StatusFixture f;
        CharacterRecord& ch = f.s.characters[5];
        ch.command = 6;
        ch.troopType = c.oldType;
        ch.troopCount = 4;
        for (int32_t& stock : f.s.troopStock)
            stock = 3;
        // Character 5 at cell 10 leads 4 troops; cell 4 of the troop board sets type 3 and empties
        // the count.
        f.Show(10);
        f.ClickItem(3);
        f.ClickItem(4);
        EXPECT_EQ(ch.troopType, 3) << c.oldType;
        EXPECT_EQ(ch.troopCount, 0) << c.oldType;
        EXPECT_EQ(f.dlg.m_activePanel, &f.dlg.m_statusWindow);
        // The 4 led troops go back to the old type's stock, 3 + 4 = 7 for type 1, and are not
        // returned anywhere for -1 or 6.
        EXPECT_EQ((std::array<int32_t, 6>{f.s.troopStock[0], f.s.troopStock[1], f.s.troopStock[2], f.s.troopStock[3],
                                          f.s.troopStock[4], f.s.troopStock[5]}),
                  c.stockAfter)
            << c.oldType;
    }
}

TEST(StatusScreen, TroopCountStopsAtStockAndCapacity)
{
    struct Case {
        int32_t command;
        int pluses;
        bool ok;
        int32_t shown, troops, stock;
    } cases[] = {
        {5, 10, true, 5, 5, 4},    // capacity first
        {20, 10, true, 9, 9, 0},   // then the stock plus those already led
        {20, 3, false, 5, 2, 7},   // Cancel changes nothing
    };
    // In the number panel item 4 adds one, 3 subtracts, 1 is OK and 2 is Cancel. With stock 7 and
    // 2 led, the limit is the smaller of the command and 7 + 2 = 9.
    for (const Case& c : cases) {
        StatusFixture f;
        CharacterRecord& ch = f.s.characters[3];
        ch.command = c.command;
        ch.troopType = 2;
        ch.troopCount = 2;
        f.s.troopStock[2] = 7;
        f.Show(4);
        f.ClickItem(4);
        ASSERT_EQ(f.dlg.m_activePanel, &f.dlg.m_numberPanel);
        EXPECT_EQ(f.dlg.m_numberPanel.value, 2);
        for (int i = 0; i < c.pluses; ++i)
            f.ClickItem(4);
        EXPECT_EQ(f.dlg.m_numberPanel.value, c.shown) << c.command;
        // OK takes the rise from the stock: 5 - 2 = 3 leaves 4, and 9 - 2 = 7 leaves 0.
        f.ClickItem(c.ok ? 1 : 2);
        EXPECT_EQ(f.dlg.m_activePanel, &f.dlg.m_statusWindow);
        EXPECT_EQ(ch.troopCount, c.troops) << c.command;
        EXPECT_EQ(f.s.troopStock[2], c.stock) << c.command;
    }
}

TEST(StatusScreen, MinusStopsAtZeroAndOkReturnsTroops)
{
    StatusFixture f;
    CharacterRecord& ch = f.s.characters[3];
    ch.command = 5;
    ch.troopType = 0;
    ch.troopCount = 2;
    f.s.troopStock[0] = 1;
    f.Show(4);
    f.ClickItem(4);
    // Four minuses from 2 stop at 0; OK then hands the 2 troops back, 1 + 2 = 3.
    for (int i = 0; i < 4; ++i)
        f.ClickItem(3);
    EXPECT_EQ(f.dlg.m_numberPanel.value, 0);
    f.ClickItem(1);
    EXPECT_EQ(ch.troopCount, 0);
    EXPECT_EQ(f.s.troopStock[0], 3);
}

TEST(StatusScreen, RightButtonStepsBackAndLeavesFromTheCharacterList)
{
    StatusFixture f;
    f.s.weaponOwned[0] = 1;
    f.s.characters[0].command = 3;
    f.Show(1);
    // Weapon list, troop board and troop count each open another panel, and one right click
    // returns to the status window.
    for (int item : {1, 3, 4}) {
        f.ClickItem(item);
        EXPECT_NE(f.dlg.m_activePanel, &f.dlg.m_statusWindow) << item;
        f.RightClick();
        EXPECT_EQ(f.dlg.m_activePanel, &f.dlg.m_statusWindow) << item;
    }
    f.RightClick();
    EXPECT_EQ(f.dlg.m_activePanel, &f.dlg.m_characterPanel);
    EXPECT_EQ(f.dlg.m_mode, Status);
    // From the character list the right button leaves the status screen and resumes the command
    // turn.
    f.RightClick();
    EXPECT_EQ(f.dlg.m_mode, CommandTurn);
    EXPECT_TRUE(f.dlg.m_modeStack.empty());
    EXPECT_EQ(f.dlg.others, (std::vector<Call>{{CommandTurn, Resume}}));
}

// Table values at the 32-bit extremes: bonuses and returned troops wrap like the game's
// registers instead of overflowing.
TEST(StatusScreen, CapacityAndBonusesWrapAtTheExtremes)
{
    struct Case {
        const char* what;
        int32_t base, bonus, troopCount, stock;
        int32_t curCommand, troopsAfter, stockAfter;
    };
    // Third case: capacity 0 + INT32_MIN is INT32_MIN, the troops drop to it, and the excess
    // INT32_MAX - INT32_MIN wraps to -1, leaving the stock at INT32_MAX - 1. In the first case
    // even 0 troops drop to the wrapped capacity, returning INT32_MAX.
    const Case cases[] = {
        {"capacity past INT_MAX wraps negative", INT32_MAX, 2, 0, 0, INT32_MIN + 1, INT32_MIN + 1, INT32_MAX},
        {"capacity below INT_MIN wraps and keeps the troops", INT32_MIN, -1, INT32_MAX, 0, INT32_MAX, INT32_MAX, 0},
        {"troops returned past the stock's limit", 0, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN,
         INT32_MAX - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameState state;
        g_weapons.assign(1, Unit(0, 0));
        g_weapons[0].command = c.bonus;
        g_weapons[0].attack = INT32_MAX;
        CharacterRecord ch;
        ch.command = c.base;
        ch.attack = 1;
        ch.weapon = 1;
        ch.troopType = 0;
        ch.troopCount = c.troopCount;
        state.troopStock[0] = c.stock;
        // weapon 1 refers to row 0 of g_weapons, whose command is the bonus.
        RecomputeTroopCapacity(state, ch);
        EXPECT_EQ(ch.curCommand, c.curCommand);
        EXPECT_EQ(ch.troopCount, c.troopsAfter);
        EXPECT_EQ(state.troopStock[0], c.stockAfter);
        // Attack 1 plus the weapon's INT32_MAX wraps to INT32_MIN, and this recompute leaves
        // curCommand where the capacity step put it.
        RecomputeCurrentValues(ch);
        EXPECT_EQ(ch.curAttack, INT32_MIN);
        EXPECT_EQ(ch.curCommand, c.curCommand);
    }
}
