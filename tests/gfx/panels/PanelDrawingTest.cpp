/*
 * Checks each game panel (battle commands, mark list, target squares, message and text windows,
 * list, number input, status, troop board) against a test display: most tests fill source slots
 * with flat colours, set the panel's public fields (display, slot, width, height and the like) and
 * call Draw, then probe back-buffer or slot pixels to see what came from where. PixelOf maps a
 * ColorRef to the buffer's pixel value, with red and blue swapped, as the assert in the target
 * test pins down. The status test swaps the global weapon and accessory tables and restores them
 * at its end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "PanelTestSupport.h"
#include "data/DataTables.h"
#include "data/GameState.h"
#include "gfx/BattleCommandPanel.h"
#include "gfx/BrushFill.h"
#include "gfx/DigitDrawing.h"
#include "gfx/InvertRect.h"
#include "gfx/MarkListPanel.h"
#include "gfx/MessageWindow.h"
#include "gfx/NumberInputPanel.h"
#include "gfx/StatusPanel.h"
#include "gfx/TargetPanel.h"
#include "gfx/TroopPanel.h"

namespace {

// Four distinct flat colours, so that a probed pixel tells which source slot it was copied from.
constexpr ColorRef kPicture = 0x336699;
constexpr ColorRef kBlank = 0x999999;
constexpr ColorRef kAlternate = 0x00AA00;
constexpr ColorRef kCanvas = 0x505050;

// Adds nothing: the display and the slot and pixel helpers come from PanelDisplayTest.
class PanelDrawingTest : public PanelDisplayTest {};

TEST_F(PanelDrawingTest, DisabledBattleCellsAreCoveredOpaquely)
{
    MakeSlot(72, 160, 300, kPicture);
    MakeSlot(CBattleCommandPanel::kBlankSlot, 120, 25, kBlank);
    // A colour-key corner inside the blank picture; the probe below still finds the key colour on
    // the back buffer, so the cover is copied opaquely instead of being keyed out.
    FillSlotArea(CBattleCommandPanel::kBlankSlot, 0, 0, 4, 4, kColourKey);  // copied as it is
    CBattleCommandPanel panel;
    panel.display = &display;
    panel.slot = 72;
    panel.width = 160;
    panel.height = 300;
    panel.cellEnabled[2] = 0;
    FillBack(0);
    panel.DrawAt(0, 0);  // the arguments are not used
    // The panel lands at (320, 100) on the back buffer; cells start 20 and 15 pixels in and are 27
    // apart, so cell 2 is at y = 100 + 15 + 54 = 169.
    const int cellX = 320 + 20, cellY = 100 + 15 + 27 * 2;
    EXPECT_EQ(Back(cellX, cellY), PixelOf(kColourKey));
    EXPECT_EQ(Back(cellX + 118, cellY + 23), PixelOf(kBlank));
    EXPECT_EQ(Back(cellX + 119, cellY + 10), PixelOf(kPicture));  // blank rect is 119 x 24
    EXPECT_EQ(Back(cellX + 10, cellY + 24), PixelOf(kPicture));
    EXPECT_EQ(Back(cellX + 10, cellY - 27), PixelOf(kPicture));  // enabled cell 1
    // Outside the panel the back buffer keeps its zero fill.
    EXPECT_EQ(Back(0, 0), 0u);
}

TEST_F(PanelDrawingTest, MarkListShowsAlternateRowsAndInvertsMarks)
{
    MakeSlot(108, 180, 400, kPicture);
    MakeSlot(CMarkListPanel::kAlternateSlot, 180, 400, kAlternate);
    // One odd pixel at row 1's top-left corner of the alternate slot; finding it at the same row
    // on screen shows that the row is copied from the same coordinates.
    FillSlotArea(CMarkListPanel::kAlternateSlot, 10, 17 + 29, 1, 1, 0x123456);  // row 1's corner
    CMarkListPanel panel;
    panel.display = &display;
    panel.slot = 108;
    panel.width = 180;
    panel.height = 400;
    // The disabled cell 1 is drawn from the alternate slot; marks[3] is set but stays invisible
    // until markMode is on.
    panel.cellEnabled[1] = 0;
    panel.marks[3] = 1;
    FillBack(0);
    panel.Draw();
    // Rows start 10 and 17 pixels into the panel and are 29 apart; each covers 159 x 24 pixels, so
    // offset 158 is inside and 159 outside.
    const int rowX = 320 + 10;
    auto rowY = [](int i) { return 100 + 17 + 29 * i; };
    EXPECT_EQ(Back(rowX, rowY(1)), PixelOf(0x123456));  // taken from the same place
    EXPECT_EQ(Back(rowX + 158, rowY(1) + 23), PixelOf(kAlternate));
    EXPECT_EQ(Back(rowX + 159, rowY(1)), PixelOf(kPicture));
    EXPECT_EQ(Back(rowX, rowY(3)), PixelOf(kPicture));  // marks show only with markMode

    panel.markMode = 1;
    panel.Draw();
    // Inversion XORs the three colour bytes; the probes below bound it to the same 159 x 24 area
    // as a row.
    const uint32_t inverted = PixelOf(kPicture) ^ 0xFFFFFF;
    EXPECT_EQ(Back(rowX, rowY(3)), inverted);
    EXPECT_EQ(Back(rowX + 158, rowY(3) + 23), inverted);
    EXPECT_EQ(Back(rowX + 159, rowY(3)), PixelOf(kPicture));
    EXPECT_EQ(Back(rowX, rowY(3) + 24), PixelOf(kPicture));
    EXPECT_EQ(Back(rowX, rowY(2)), PixelOf(kPicture));
}

TEST_F(PanelDrawingTest, TargetSquareDrawnAndErasedFromCanvas)
{
    // Slot 0 is the canvas the squares are restored from; the back buffer starts equal to it, so a
    // restored pixel reads kCanvas.
    MakeSlot(0, 800, 625, kCanvas);
    FillBack(kCanvas);
    CTargetPanel targets;
    targets.display = &display;
    targets.Arrange(0);
    targets.cellEnabled[0] = 1;
    targets.cellEnabled[1] = 1;
    // Pins the byte order: ColorRef 0xFFFF00 becomes pixel 0x00FFFF, so the cyan pen and the
    // probes agree.
    const uint32_t cyan = PixelOf(0xFFFF00);
    ASSERT_EQ(cyan, 0x00FFFFu);

    // (30, 30) lies in the square at (20, 20); highlighted then reads 1, while 0 means nothing is
    // lit.
    EXPECT_TRUE(targets.Hover(30, 30));
    EXPECT_EQ(targets.highlighted, 1);
    struct Probe {
        int x, y;
        bool lit;
    };
    // Square 0 sits at (20, 20); the pen runs through 21 and 137, three pixels wide.
    const Probe probes[] = {
        {20, 20, true},   {21, 21, true},  {22, 22, true},  {23, 23, false}, {80, 20, true},
        {80, 23, false},  {138, 80, true}, {139, 80, false}, {80, 138, true}, {19, 80, false},
        {80, 80, false},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(Back(p.x, p.y) == cyan, p.lit);
    }

    // Moving to square 2 restores square 1 from the canvas and lights square 2.
    EXPECT_TRUE(targets.Hover(30, 170));
    EXPECT_EQ(targets.highlighted, 2);
    // The squares are 140 pixels apart (y = 20, 160, 300, 440): the first is back to canvas and
    // the one at y = 160 now carries the pen.
    EXPECT_EQ(Back(21, 21), PixelOf(kCanvas));
    EXPECT_EQ(Back(138, 80), PixelOf(kCanvas));
    EXPECT_EQ(Back(21, 161), cyan);

    // A disabled square never lights up.
    targets.cellEnabled[2] = 0;
    // Hover still returns true over the disabled square, but it clears the highlight and restores
    // the previously lit square.
    EXPECT_TRUE(targets.Hover(30, 310));
    EXPECT_EQ(targets.highlighted, 0);
    EXPECT_EQ(Back(21, 301), PixelOf(kCanvas));
    EXPECT_EQ(Back(21, 161), PixelOf(kCanvas));

    // DrawItemInColour restores unless asked for the list highlight colour.
    targets.Highlight(3);
    // 0xFF00FF is drawn with the same cyan pen as Hover, not as magenta.
    targets.DrawItemInColour(3, 0xFF00FF);
    EXPECT_EQ(Back(21, 441), cyan);
    targets.DrawItemInColour(3, 0x0A0A0A);
    EXPECT_EQ(Back(21, 441), PixelOf(kCanvas));
}

// Records what a message window would write instead of drawing text.
class RecordingWindow : public CMessageWindow {
public:
    // Each call stores the shown text, its rectangle and size instead of rendering, so typing
    // progress can be checked without fonts.
    void DrawTextInRect(const std::string& shown, const Rect& rect, unsigned, int size) override
    {
        drawn.push_back(shown);
        lastRect = rect;
        lastSize = size;
    }
    std::vector<std::string> drawn;
    Rect lastRect;
    int lastSize = 0;
};

TEST_F(PanelDrawingTest, MessageWindowTypesOneBytePerDraw)
{
    MakeSlot(71, 300, 120, kPicture);
    MakeSlot(CMessageWindow::kFaceSlotBase + 2, 440, 280, 0x00FF00);
    // The face sheet is two 220 x 280 cells, green then red; faceFrame 1 picks the red one, as the
    // face probes show.
    FillSlotArea(CMessageWindow::kFaceSlotBase + 2, 220, 0, 220, 280, 0xAA0000);
    RecordingWindow window;
    window.display = &display;
    window.slot = 71;
    window.width = 300;
    window.height = 120;
    window.x = 260;
    window.y = 60;
    window.faceX = 20;
    window.faceY = 40;
    window.textOffsetX = 35;
    window.textOffsetY = 5;
    window.faceSet = 2;
    window.faceFrame = 1;

    FillBack(0);
    window.Draw();
    // With no text set, Draw draws neither the window picture nor the face.
    EXPECT_TRUE(window.drawn.empty());  // hidden
    EXPECT_EQ(Back(20, 40), 0u);

    window.SetText("abcd");
    for (int i = 0; i < 5; ++i)
        window.Draw();
    // Each Draw shows one byte more until the whole text is out; after that it repeats the full
    // text.
    EXPECT_EQ(window.drawn, (std::vector<std::string>{"a", "ab", "abc", "abcd", "abcd"}));
    // Left and top are the window position plus the text offsets: 260 + 35 and 60 + 5.
    EXPECT_EQ(window.lastRect, (Rect{295, 65, 755, 255}));
    EXPECT_EQ(window.lastSize, 26);
    EXPECT_EQ(Back(260, 60), PixelOf(kPicture));
    EXPECT_EQ(Back(20, 40), PixelOf(0xAA0000));     // cell 1 of the face bitmap
    EXPECT_EQ(Back(20 + 218, 40 + 278), PixelOf(0xAA0000));
    EXPECT_EQ(Back(20 + 219, 40), 0u);              // face rectangle is 219 x 279

    window.AppendText("ef");  // continues from where the shown part ends
    window.drawn.clear();
    // DrawAt also advances typing by one byte, which gives the "abcde" entry before the two Draw
    // calls.
    window.DrawAt(0, 0);
    window.Draw();
    window.Draw();
    EXPECT_EQ(window.drawn, (std::vector<std::string>{"abcde", "abcdef", "abcdef"}));

    // After Clear, Draw leaves both the window picture and the face off the back buffer.
    window.Clear();
    FillBack(0);
    window.drawn.clear();
    window.Draw();
    EXPECT_TRUE(window.drawn.empty());
    EXPECT_EQ(Back(20, 40), 0u);
    EXPECT_EQ(Back(260, 60), 0u);
}

TEST_F(PanelDrawingTest, TypingNeverShowsHalfADoubleByteCharacter)
{
    // "中" and "文" in code page 936; 0x81 0x7F is no character (0x7F is never a trail byte), and
    // a lead byte at the very end has no trail at all.
    struct Case {
        std::string text;
        std::vector<std::string> shown;  // after each draw
    };
    const std::string zhong = "\xD6\xD0", wen = "\xCE\xC4";
    // For a double-byte pair, the draw that has only its lead byte shows the text without it; 0x81
    // before 0x7F is shown as it stands, since no pair forms, and a lead byte at the very end
    // shows once every byte is typed.
    const Case cases[] = {
        {zhong + wen, {"", zhong, zhong, zhong + wen, zhong + wen}},
        {"a" + zhong + "b", {"a", "a", "a" + zhong, "a" + zhong + "b"}},
        {"\x81\x7F" "c", {"\x81", "\x81\x7F", "\x81\x7F" "c"}},
        {"d\xD6", {"d", "d\xD6", "d\xD6"}},
    };
    for (const Case& c : cases) {
        RecordingWindow window;
        window.display = &display;
        window.SetText(c.text);
        for (size_t i = 0; i < c.shown.size(); ++i)
            window.Draw();
        EXPECT_EQ(window.drawn, c.shown) << c.text;
        // shownBytes still reaches the full byte count, so a held-back lead byte costs a draw like
        // any other.
        EXPECT_EQ(window.shownBytes, int(c.text.size())) << "typing still takes a draw per byte";
    }
}

TEST_F(PanelDrawingTest, InstantTextWindowShowsEverythingAtOnce)
{
    class Recording : public CTextWindow {
    public:
        void DrawTextInRect(const std::string& shown, const Rect&, unsigned, int) override { drawn.push_back(shown); }
        std::vector<std::string> drawn;
    } window;
    window.SetText("abc");
    // Instant by default, the first Draw shows all of "abc"; once instant is 0, the next Draw
    // shows one byte, as typing from the start would.
    window.Draw();
    window.instant = 0;
    window.Draw();
    EXPECT_EQ(window.drawn, (std::vector<std::string>{"abc", "a"}));
}

TEST_F(PanelDrawingTest, ListWidthGrowsAndMovesOffTheRightEdge)
{
    CListPanel list;
    list.display = &display;
    struct WidthCase {
        int x, width;
        std::string item;
        int expectedWidth, expectedX;
    };
    const WidthCase cases[] = {
        {100, 100, "12345678", 140, 100},  // candidate 130, rounded up by the frame
        {100, 100, "12", 100, 100},         // candidate 52 leaves the width
        {700, 100, "1234567", 120, 21},     // 700 + 20 + 120 >= 800
        {675, 100, "1234567", 120, 675},    // 675 + 20 + 104 = 799 stays
        {676, 100, "1234567", 120, 21},
    };
    for (const WidthCase& c : cases) {
        SCOPED_TRACE(c.item + " at " + std::to_string(c.x));
        // Open sizes the list to its item: the width grows to fit but never shrinks, and when the
        // right edge would reach 800 the list moves to x = 21.
        list.Open(0, c.width, 28, c.x, 60, c.item);
        list.Draw();
        EXPECT_EQ(list.width, c.expectedWidth);
        EXPECT_EQ(list.x, c.expectedX);
        EXPECT_EQ(list.height, 40);  // 28 rounded up to whole tiles
    }

    // Nothing happens for an empty list.
    list.Empty();
    list.x = 700;
    list.width = 500;
    list.Draw();
    EXPECT_EQ(list.x, 700);
}

TEST_F(PanelDrawingTest, NumberInputRefreshesFromTheCleanCopy)
{
    // Every digit of the input sheet is one colour, so any digit pixel reads 0x0000CC.
    MakeSlot(kInputDigitSlot, 200, 40, 0x0000CC);
    // The clean copy of the panel picture, from which the slot is refreshed before new digits go
    // on.
    MakeSlot(CNumberInputPanel::kCleanSlot, 160, 100, kPicture);
    MakeSlot(107, 160, 100, kPicture);
    CNumberInputPanel panel;
    panel.display = &display;
    panel.slot = 107;
    panel.width = 160;
    panel.height = 100;
    panel.value = 12;
    FillBack(0);
    panel.Draw();
    EXPECT_EQ(SlotPixel(107, 100, 20), PixelOf(0x0000CC));
    EXPECT_EQ(SlotPixel(107, 80, 20), PixelOf(0x0000CC));
    // Draw shows the panel slot on the back buffer at (250, 150).
    EXPECT_EQ(Back(250 + 100, 150 + 20), PixelOf(0x0000CC));

    panel.value = 3;  // the old "1" disappears
    // DrawAt(0, 0) puts the panel at the origin, so slot pixel (100, 20) shows at back-buffer
    // (100, 20), and the tens place is picture again.
    panel.DrawAt(0, 0);
    EXPECT_EQ(SlotPixel(107, 80, 20), PixelOf(kPicture));
    EXPECT_EQ(Back(100, 20), PixelOf(0x0000CC));
}

TEST_F(PanelDrawingTest, StatusPanelRecomputesValuesFromEquipment)
{
    // The global tables are restored at the end so that later tests see them unchanged.
    const auto savedWeapons = g_weapons;
    const auto savedAccessories = g_accessories;
    // Weapon rows 0 and 1: from the cases, weapon 2 adds row 1 and accessory 1 adds row 0, while 0
    // adds nothing.
    g_weapons.assign(2, UnitRecord());
    g_weapons[1].attack = 5;
    g_weapons[1].critical = 7;
    g_weapons[1].command = 10;
    std::strcpy(g_weapons[1].name, "Sword");
    g_accessories.assign(1, UnitRecord());
    g_accessories[0].defence = 3;
    g_accessories[0].agility = 2;
    g_accessories[0].magic = 4;
    g_accessories[0].magicDefence = 50;

    CharacterRecord c;
    c.attack = 10;
    c.defence = 20;
    c.agility = 30;
    c.magic = 40;
    c.critical = 5;
    c.command = 100;
    c.curMagicDefence = 9;
    // Preset to 999 so the first case shows Draw overwrites curAttack rather than adding to it.
    c.curAttack = 999;
    c.level = 7;
    c.troopType = -1;
    struct EquipCase {
        int weapon, accessory;
        int attack, defence, agility, magic, critical, command;
    };
    const EquipCase cases[] = {
        {0, 0, 10, 20, 30, 40, 5, 100},
        {2, 0, 15, 20, 30, 40, 12, 110},
        {2, 1, 15, 23, 32, 44, 12, 110},
        {0, 1, 10, 23, 32, 44, 5, 100},
        {3, 5, 10, 20, 30, 40, 5, 100},  // rows the tables do not have add nothing
    };
    MakeSlot(kStatusDigitSlot, 150, 30, 0x00CC00);
    MakeSlot(105, 560, 560, kPicture);
    CStatusPanel panel;
    panel.display = &display;
    panel.slot = 105;
    panel.width = 560;
    panel.height = 560;
    panel.character = &c;
    for (const EquipCase& e : cases) {
        SCOPED_TRACE(testing::Message() << e.weapon << "/" << e.accessory);
        c.weapon = e.weapon;
        c.accessory = e.accessory;
        panel.Draw();
        EXPECT_EQ(c.curAttack, e.attack);
        EXPECT_EQ(c.curDefence, e.defence);
        EXPECT_EQ(c.curAgility, e.agility);
        EXPECT_EQ(c.curMagic, e.magic);
        EXPECT_EQ(c.curCritical, e.critical);
        EXPECT_EQ(c.curCommand, e.command);
        // The accessory's magicDefence of 50 never reaches curMagicDefence.
        EXPECT_EQ(c.curMagicDefence, 9);
    }
    // level 7 in the last of four places at (x + 133, y + 396); nothing before it.
    EXPECT_EQ(Back(220 + 133 + 45, 20 + 396), PixelOf(0x00CC00));
    EXPECT_EQ(Back(220 + 133 + 30, 20 + 396), PixelOf(kPicture));
    g_weapons = savedWeapons;
    g_accessories = savedAccessories;
}

TEST_F(PanelDrawingTest, TroopBoardShowsTheStockBesideEachCell)
{
    MakeSlot(kInputDigitSlot, 200, 40, 0x0000CC);
    MakeSlot(106, 200, 330, kPicture);
    GameState state;
    state.troopStock[0] = 5;
    state.troopStock[5] = 40;
    CTroopPanel board;
    board.display = &display;
    board.slot = 106;
    board.width = 200;
    board.height = 330;
    board.gameState = &state;
    // The board lands at (92, 20); cells are 48 apart, with ones at +60 and tens at +40; cell 5 is
    // 240 below cell 0.
    FillBack(0);
    board.Draw();
    EXPECT_EQ(Back(92 + 60, 20 + 38), PixelOf(0x0000CC));
    EXPECT_EQ(Back(92 + 40, 20 + 38), PixelOf(kPicture));
    EXPECT_EQ(Back(92 + 60, 20 + 38 + 240), PixelOf(0x0000CC));
    EXPECT_EQ(Back(92 + 40, 20 + 38 + 240), PixelOf(0x0000CC));
    EXPECT_EQ(Back(92 + 60, 20 + 38 + 48), PixelOf(0x0000CC));  // stock 0 shows one "0"
    EXPECT_EQ(Back(92 + 40, 20 + 38 + 48), PixelOf(kPicture));
}

TEST_F(PanelDrawingTest, InvertAndFillHonourExclusiveEdges)
{
    FillBack(0x102030);
    InvertRectOnBack(display, Rect{10, 10, 20, 15});
    EXPECT_EQ(Back(10, 10), PixelOf(0x102030) ^ 0xFFFFFFu);
    EXPECT_EQ(Back(19, 14), PixelOf(0x102030) ^ 0xFFFFFFu);
    EXPECT_EQ(Back(20, 10), PixelOf(0x102030));
    EXPECT_EQ(Back(10, 15), PixelOf(0x102030));
    // A second inversion restores the original colour.
    InvertRectOnBack(display, Rect{10, 10, 20, 15});
    EXPECT_EQ(Back(10, 10), PixelOf(0x102030));
    InvertRectOnBack(display, Rect{790, 620, 900, 700});  // cut at the buffer's edge
    EXPECT_EQ(Back(799, 624), PixelOf(0x102030) ^ 0xFFFFFFu);

    // FillSlotRect clips to the 50 x 50 slot and returns false for slot 200, which the test never
    // made.
    MakeSlot(0, 50, 50, 0);
    EXPECT_TRUE(FillSlotRect(display, 0, Rect{5, 5, 10, 8}, 0xFF0000));
    EXPECT_EQ(SlotPixel(0, 5, 5), 0x0000FFu);  // COLORREF 0xFF0000 is pure blue
    EXPECT_EQ(SlotPixel(0, 9, 7), 0x0000FFu);
    EXPECT_EQ(SlotPixel(0, 10, 7), 0u);
    EXPECT_EQ(SlotPixel(0, 9, 8), 0u);
    EXPECT_TRUE(FillSlotRect(display, 0, Rect{40, 40, 80, 80}, 0x0000FF));
    EXPECT_EQ(SlotPixel(0, 49, 49), 0xFF0000u);
    EXPECT_FALSE(FillSlotRect(display, 200, Rect{0, 0, 1, 1}, 0));
}

}  // namespace
