/*
 * Pins down where each button panel's cells sit on screen and how HitTest, Reset, AddCell and the
 * list panel's Open, AddLine, Empty and Hover behave. HitTest answers with the 1-based number of
 * the cell under a point, or 0 for none. Panels laid out by their constructors are probed one
 * pixel inside and outside each cell edge. Each case builds a fresh panel through a factory, so no
 * state carries from one case to the next. The list panel cases trace rows of a fixed height below
 * an Open point, a 20-line cap, and the Highlight and Unhighlight calls that Hover makes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "gfx/BattleCommandPanel.h"
#include "gfx/CommandMenuPanel.h"
#include "gfx/MarkListPanel.h"
#include "gfx/MessageWindow.h"
#include "gfx/NumberInputPanel.h"
#include "gfx/OkCancelPanel.h"
#include "gfx/ShopListPanel.h"
#include "gfx/StatusPanel.h"
#include "gfx/TargetPanel.h"
#include "gfx/TroopPanel.h"

namespace {

// Every cell in screen coordinates after the panel's reset, written out from the cell tables.
struct CellCase {
    const char* panel;
    // Called once per case so every probe starts from a panel just as Make built it.
    std::function<std::unique_ptr<CButtonPanel>()> make;
    int cell;  // 0-based
    // Expected rectangle in screen pixels; left + width and top + height are the first pixels
    // outside it.
    int left, top, width, height;
};

// Target panels start with cellEnabled at 0 (see PanelEnabledHitTest), so the factory places them
// with Arrange(1), which gives the squares at x 660 in the enemy target rows, and enables every
// cell; other panels are used as constructed.
template <class T>
std::unique_ptr<CButtonPanel> Make()
{
    auto p = std::make_unique<T>();
    if constexpr (std::is_same_v<T, CTargetPanel>) {
        p->Arrange(1);
        p->cellEnabled.fill(1);
    }
    return p;
}

// Rows step by a fixed pitch from the first cell, e.g. battle commands by 27: 115 + 9 * 27 = 358
// for cell 9; list panels by 29: 117 + 12 * 29 = 465; troop cells by 48 and target squares by 140.
const CellCase kCells[] = {
    {"battle first", Make<CBattleCommandPanel>, 0, 340, 115, 120, 25},
    {"battle second", Make<CBattleCommandPanel>, 1, 340, 142, 120, 25},
    {"battle last", Make<CBattleCommandPanel>, 9, 340, 358, 120, 25},
    {"select first", Make<CSelectListPanel>, 0, 330, 117, 160, 25},
    {"select last", Make<CSelectListPanel>, 12, 330, 465, 160, 25},
    {"mark row 4", Make<CMarkListPanel>, 4, 330, 233, 160, 25},
    {"shop kind row 1", Make<CShopListPanel>, 1, 330, 146, 160, 25},
    {"menu left top", Make<CCommandMenuPanel>, 0, 574, 113, 70, 30},
    {"menu left bottom", Make<CCommandMenuPanel>, 4, 574, 261, 70, 30},
    {"menu right top", Make<CCommandMenuPanel>, 5, 656, 113, 70, 30},
    {"menu right bottom", Make<CCommandMenuPanel>, 9, 656, 261, 70, 30},
    {"ok", Make<COkCancelPanel>, 0, 270, 190, 40, 20},
    {"cancel", Make<COkCancelPanel>, 1, 350, 190, 40, 20},
    {"number confirm", Make<CNumberInputPanel>, 0, 260, 220, 40, 20},
    {"number cancel", Make<CNumberInputPanel>, 1, 360, 220, 40, 20},
    {"number decrease", Make<CNumberInputPanel>, 2, 260, 170, 20, 40},
    {"number increase", Make<CNumberInputPanel>, 3, 380, 170, 20, 40},
    {"status weapon", Make<CStatusPanel>, 0, 272, 298, 93, 31},
    {"status accessory", Make<CStatusPanel>, 1, 272, 331, 93, 31},
    {"status troop name", Make<CStatusPanel>, 2, 271, 152, 93, 31},
    {"status troop count", Make<CStatusPanel>, 3, 271, 185, 93, 31},
    {"troop first", Make<CTroopPanel>, 0, 10, 58, 80, 40},
    {"troop last", Make<CTroopPanel>, 5, 10, 298, 80, 40},
    {"enemy target 0", Make<CTargetPanel>, 0, 660, 20, 120, 120},
    {"enemy target 3", Make<CTargetPanel>, 3, 660, 440, 120, 120},
};

TEST(PanelCellHitTest, BothSidesOfEveryEdge)
{
    for (const CellCase& c : kCells) {
        SCOPED_TRACE(c.panel);
        auto panel = c.make();
        // right and bottom are exclusive, so (right - 1, bottom - 1) is the cell's last pixel.
        const int right = c.left + c.width;  // exclusive
        const int bottom = c.top + c.height;
        const int hit = c.cell + 1;
        EXPECT_EQ(panel->HitTest(c.left, c.top), hit);
        EXPECT_EQ(panel->HitTest(right - 1, bottom - 1), hit);
        // Each outside probe need only miss this cell; another cell's number is allowed there.
        EXPECT_NE(panel->HitTest(c.left - 1, c.top), hit);
        EXPECT_NE(panel->HitTest(right, c.top), hit);
        EXPECT_NE(panel->HitTest(c.left, c.top - 1), hit);
        EXPECT_NE(panel->HitTest(c.left, bottom), hit);
    }
}

// Cells are offsets from the panel's x and y: the ok cell sits 20, 40 from the rest point 250,
// 150, so with the panel at 0, 0 it is hit at (20, 40) and its old screen point (270, 190) misses.
TEST(PanelCellHitTest, MovedPanelMovesItsCells)
{
    COkCancelPanel panel;
    panel.x = 0;
    panel.y = 0;
    EXPECT_EQ(panel.HitTest(20, 40), 1);
    EXPECT_EQ(panel.HitTest(270, 190), 0);
}

// x and highlighted are spoiled first so the checks show Reset overwriting them; every listed
// panel ends with tileSize 0 and the same colour key and text colour.
TEST(PanelReset, PositionsCellCountsAndFields)
{
    struct ResetCase {
        const char* panel;
        std::function<std::unique_ptr<CButtonPanel>()> make;
        int x, y, itemCount;
    };
    const ResetCase cases[] = {
        {"battle", Make<CBattleCommandPanel>, 320, 100, 10}, {"select", Make<CSelectListPanel>, 320, 100, 13},
        {"mark", Make<CMarkListPanel>, 320, 100, 13},        {"menu", Make<CCommandMenuPanel>, 560, 100, 10},
        {"ok", Make<COkCancelPanel>, 250, 150, 2},           {"number", Make<CNumberInputPanel>, 250, 150, 4},
        {"status", Make<CStatusPanel>, 220, 20, 4},          {"troop", Make<CTroopPanel>, 0, 20, 6},
        {"target", Make<CTargetPanel>, 0, 0, 4},
    };
    for (const ResetCase& c : cases) {
        SCOPED_TRACE(c.panel);
        auto panel = c.make();
        panel->x = 5;
        panel->highlighted = 3;
        panel->Reset();
        EXPECT_EQ(panel->x, c.x);
        EXPECT_EQ(panel->y, c.y);
        EXPECT_EQ(panel->itemCount, c.itemCount);
        EXPECT_EQ(panel->tileSize, 0);
        EXPECT_EQ(panel->highlighted, 0);
        EXPECT_EQ(panel->colourKey, 0xFF0000u);
        EXPECT_EQ(panel->textColour, 0x0A0A0Au);
    }

    // Without Reset a CListPanel keeps its constructed tile size of 20 and no items.
    CListPanel list;
    EXPECT_EQ(list.tileSize, 20);
    EXPECT_EQ(list.itemCount, 0);

    // Reset on a message window fixes its size and slot and clears instant, but leaves textOffsetX
    // as it was.
    CMessageWindow window;
    window.textOffsetX = 35;
    window.instant = 1;
    window.Reset();
    EXPECT_EQ(window.width, 500);
    EXPECT_EQ(window.height, 200);
    EXPECT_EQ(window.slot, 70);
    EXPECT_EQ(window.tileSize, 0);
    EXPECT_EQ(window.instant, 0);
    EXPECT_EQ(window.textOffsetX, 35);  // set at boot only

    // A CTextWindow, unlike a reset message window, is constructed with instant 1.
    CTextWindow text;
    EXPECT_EQ(text.instant, 1);
}

// Select and mark lists answer 0 over a disabled cell, battle commands ignore cellEnabled, and
// target panels count only enabled squares.
TEST(PanelEnabledHitTest, DisabledCellsPerClass)
{
    CSelectListPanel select;
    select.cellEnabled[2] = 0;
    // Row 2 of a select list at rest: panel y 100 + first-row offset 17 + 2 rows * 29 = 175; one
    // row up, 146, lies in row 1 and reports cell 2.
    const int rowY = 100 + 17 + 29 * 2;
    EXPECT_EQ(select.HitTest(331, rowY), 0);
    EXPECT_EQ(select.HitTest(331, rowY - 29), 2);

    CMarkListPanel mark;
    mark.cellEnabled[0] = 0;
    EXPECT_EQ(mark.HitTest(331, 117), 0);

    // The battle decides itself what a disabled command does.
    CBattleCommandPanel battle;
    battle.cellEnabled[0] = 0;
    EXPECT_EQ(battle.HitTest(340, 115), 1);

    CTargetPanel targets;
    // Arrange(0) places the squares at x 20, all disabled.
    targets.Arrange(0);
    EXPECT_EQ(targets.HitTest(20, 20), 0);  // cellEnabled starts at 0
    targets.cellEnabled[1] = 1;
    // Cell 1's square spans x 20..139 and y 160..279, so both corners report 2.
    EXPECT_EQ(targets.HitTest(20, 160), 2);
    EXPECT_EQ(targets.HitTest(139, 279), 2);
    EXPECT_EQ(targets.HitTest(660, 160), 0);  // the other side's square
}

// SetEnabledFromKeys enables a cell for each non-empty key and disables it for an empty one; each
// cell is then probed one pixel inside its CommandMenuCell offset from the menu's rest point 560,
// 100.
TEST(PanelEnabledHitTest, CommandMenuFromKeyRow)
{
    const char* keys[10] = {"NEXT", "BACK", "TANSAKU", "STATUS", "", "", "", "", "", "RETURN"};
    CCommandMenuPanel menu;
    menu.SetEnabledFromKeys(keys);
    const int expected[10] = {1, 1, 1, 1, 0, 0, 0, 0, 0, 1};
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(menu.cellEnabled[i], expected[i]);
        const PanelCell cell = CommandMenuCell(i);
        EXPECT_EQ(menu.HitTest(560 + cell.x + 1, 100 + cell.y + 1), expected[i] ? i + 1 : 0);
    }
}

// A select list starts with 13 cells, so seven added cells reach the cap of 20; the refused
// twenty-first call still writes 1 into cellEnabled[5] while itemCount stays 20.
TEST(PanelAddCell, RefusesTwentyFirstCellAfterSettingItsFlag)
{
    CSelectListPanel panel;
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(panel.AddCell(i));
    ASSERT_EQ(panel.itemCount, 20);
    panel.cellEnabled[5] = 0;
    EXPECT_FALSE(panel.AddCell(5));
    EXPECT_EQ(panel.itemCount, 20);
    EXPECT_EQ(panel.cellEnabled[5], 1);

    CBattleCommandPanel battle;
    EXPECT_FALSE(battle.AddCell(10));  // past the table: refused, nothing written
    EXPECT_EQ(battle.itemCount, 10);

    // Target panels and a bare CButtonPanel accept no added cell at all.
    CTargetPanel target;
    EXPECT_FALSE(target.AddCell(0));
    CButtonPanel plain;
    EXPECT_FALSE(plain.AddCell(0));
    EXPECT_EQ(plain.itemCount, 0);
}

// Rows run below the Open point: with y 60 and row height 28, row n covers 60 + 28(n - 1) + 1 to
// 60 + 28n, so y 60 misses, 61 and 88 hit row 1 and 89 starts row 2; x runs from 100 to 239, as
// 100 + 140 is outside.
TEST(ListPanelHitTest, RowTopLineBelongsToTheRowAbove)
{
    CListPanel list;
    list.Open(0, 140, 28, 100, 60, "one");
    list.AddLine("two");
    struct Probe {
        int x, y, expected;
    };
    const Probe probes[] = {
        {101, 60, 0}, {101, 61, 1}, {101, 88, 1}, {101, 89, 2}, {101, 116, 2}, {101, 117, 0},
        {100, 70, 1}, {99, 70, 0},  {239, 70, 1}, {240, 70, 0},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(list.HitTest(p.x, p.y), p.expected);
    }
    // After Empty no row exists, so a point that hit row 1 now returns 0.
    list.Empty();
    EXPECT_EQ(list.HitTest(101, 70), 0);
}

// Open's first argument picks the slot as 112 plus it, and its height argument is one row's
// height; each AddLine grows height by one row up to 20 lines.
TEST(ListPanelOpen, OpenAddLineAndEmpty)
{
    CListPanel list;
    list.highlighted = 4;
    list.Open(0, 140, 28, 100, 60, "first");
    EXPECT_EQ(list.slot, 112);
    EXPECT_EQ(list.width, 140);
    EXPECT_EQ(list.height, 28);
    EXPECT_EQ(list.itemCount, 1);
    EXPECT_EQ(list.highlighted, 0);
    EXPECT_EQ(list.items[0], "first");
    for (int i = 1; i < 20; ++i)
        EXPECT_TRUE(list.AddLine("line"));
    EXPECT_EQ(list.height, 28 * 20);
    // The twenty-first line is refused and neither count nor height grows.
    EXPECT_FALSE(list.AddLine("one too many"));
    EXPECT_EQ(list.itemCount, 20);
    EXPECT_EQ(list.height, 28 * 20);

    // Reopening keeps only the new first line and clears the old ones, so items[1] is empty.
    list.Open(2, 90, 30, 0, 0, "again");
    EXPECT_EQ(list.slot, 114);
    EXPECT_EQ(list.itemCount, 1);
    EXPECT_EQ(list.items[1], "");

    list.highlighted = 1;
    list.Empty();
    EXPECT_EQ(list.itemCount, 0);
    EXPECT_EQ(list.highlighted, 0);
    EXPECT_EQ(list.items[0], "");
}

// Records the hover protocol's calls without drawing.
class RecordingList : public CListPanel {
public:
    // Highlight and Unhighlight receive 0-based item indexes, while highlighted is 1-based with 0
    // for none.
    void Highlight(int i) override { calls += "H" + std::to_string(i); }
    void Unhighlight(int i) override { calls += "U" + std::to_string(i); }
    std::string calls;
};

// Hover returns true only when the highlighted item changes. Trace: entering row 1 calls H0;
// moving to row 2 calls U0 then H1; leaving the list calls U1 and sets highlighted to 0.
TEST(ListPanelHover, MovesTheHighlightOnlyOnChange)
{
    RecordingList list;
    list.Open(0, 140, 28, 100, 60, "a");
    list.AddLine("b");
    EXPECT_TRUE(list.Hover(120, 70));
    EXPECT_EQ(list.highlighted, 1);
    EXPECT_FALSE(list.Hover(130, 80));  // same item: nothing happens
    EXPECT_TRUE(list.Hover(120, 100));
    EXPECT_EQ(list.highlighted, 2);
    EXPECT_TRUE(list.Hover(10, 10));
    EXPECT_EQ(list.highlighted, 0);
    EXPECT_EQ(list.calls, "H0U0H1U1");
}

}  // namespace
