/*
 * Builds window frames and blits panels on a real display, reading pixels back to check the
 * result. BuildFrame sizes a slot surface to the content rounded up to whole tiles plus a one-tile
 * border, fills it white and copies tiles from the FLM.BMP sheet with the colour key. BlitWindow
 * copies a slot to the back buffer, and ReadWindowBitmap loads a bitmap panel. Each test gets its
 * own temporary game folder and collects message box texts through a sink that is restored at
 * teardown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanelTestSupport.h"
#include "gfx/ListPanel.h"
#include "gfx/MarkListPanel.h"
#include "gfx/WindowFrame.h"
#include "platform/MessageBox.h"

namespace {

// Frame sheet fixture: each of the 3 x 3 tiles of 20 px has its own colour, with one pure
// blue pixel at each tile's centre to show that tiles are copied keyed.
ColorRef TileColour(int col, int row)
{
    // Nine distinct greys, 0x101010 for tile (0, 0) up to 0x909090 for (2, 2), so a pixel tells
    // which tile it came from.
    return ColorRef(0x101010 * (1 + col + 3 * row));
}

// A 60 x 60 sheet of 20 px tiles; the pixel at (10, 10) inside every tile is kColourKey.
void WriteFrameSheet(TempGameFolder& folder)
{
    folder.WriteBmp("FLM.BMP", 60, 60, [](int x, int y) {
        if (x % 20 == 10 && y % 20 == 10)
            return kColourKey;
        return TileColour(x / 20, y / 20);
    });
}

class WindowFrameTest : public PanelDisplayTest {
protected:
    void SetUp() override
    {
        PanelDisplayTest::SetUp();
        panel.display = &display;
        // Message boxes go to messages instead of the platform; the previous sink is kept for
        // TearDown.
        m_oldSink = SetMessageBoxSink([this](const std::string&, const std::string& text) { messages.push_back(text); });
    }
    void TearDown() override { SetMessageBoxSink(m_oldSink); }

    TempGameFolder folder;
    CListPanel panel;  // tileSize 20
    std::vector<std::string> messages;

private:
    MessageBoxSink m_oldSink;
};

// Example: 140 x 84 gives content 140 x 100, as 84 rounds up to 100, and a surface 40 px larger
// each way, 180 x 140; even 0 x 0 gets the 40 x 40 border.
TEST_F(WindowFrameTest, FrameSizesRoundUpToTiles)
{
    struct SizeCase {
        int w, h, surfaceW, surfaceH, contentW, contentH;
    };
    const SizeCase cases[] = {
        {140, 84, 180, 140, 140, 100}, {0, 0, 40, 40, 0, 0}, {1, 20, 60, 60, 20, 20}, {21, 41, 80, 100, 40, 60},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        ASSERT_TRUE(BuildFrame(panel, 112, c.w, c.h));
        EXPECT_EQ(display.Slot(112)->w, c.surfaceW);
        EXPECT_EQ(display.Slot(112)->h, c.surfaceH);
        EXPECT_EQ(panel.width, c.contentW);
        EXPECT_EQ(panel.height, c.contentH);
        EXPECT_EQ(panel.slot, 112);
    }
}

TEST_F(WindowFrameTest, TilesAtTheirPlacesWithWhiteInside)
{
    WriteFrameSheet(folder);
    // 180 / 20 = 9 columns and 140 / 20 = 7 rows: corners come from corner tiles, edges from edge
    // tiles, and the inside is left white.
    ASSERT_TRUE(BuildFrame(panel, 112, 140, 84));  // 9 x 7 tiles
    struct Probe {
        int x, y;
        uint32_t pixel;
    };
    const Probe probes[] = {
        {0, 0, PixelOf(TileColour(0, 0))},      {179, 0, PixelOf(TileColour(2, 0))},
        {0, 139, PixelOf(TileColour(0, 2))},    {179, 139, PixelOf(TileColour(2, 2))},
        {25, 5, PixelOf(TileColour(1, 0))},     {155, 135, PixelOf(TileColour(1, 2))},
        {5, 25, PixelOf(TileColour(0, 1))},     {175, 115, PixelOf(TileColour(2, 1))},
        {20, 20, 0xFFFFFF},                     {159, 119, 0xFFFFFF},
        {30, 10, 0xFFFFFF},  // the blue centre of a top edge tile lets the white show
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(SlotPixel(112, p.x, p.y), p.pixel);
    }
}

TEST_F(WindowFrameTest, BlitStopsOnePixelShortAndOffsetsByTheFrame)
{
    WriteFrameSheet(folder);
    FillBack(0x000000);
    ASSERT_TRUE(BuildFrame(panel, 112, 140, 84));
    // The frame starts one tile above and left of the content point, 100 - 20 = 80 and 60 - 20 =
    // 40, and its last column and row are not copied, so x 259 and y 179 stay black.
    BlitWindow(panel, 100, 60);  // rectangle (0, 0, 179, 139) to (80, 40)
    EXPECT_EQ(Back(80, 40), PixelOf(TileColour(0, 0)));
    EXPECT_EQ(Back(258, 178), PixelOf(TileColour(2, 2)));
    EXPECT_EQ(Back(259, 100), 0u);
    EXPECT_EQ(Back(150, 179), 0u);
    EXPECT_EQ(Back(79, 40), 0u);

    // A bitmap panel (no frame) is blitted at its own point without its last column and row.
    CMarkListPanel bitmapPanel;
    bitmapPanel.display = &display;
    MakeSlot(108, 200, 100, 0x3366CC);
    bitmapPanel.slot = 108;
    bitmapPanel.width = 200;
    bitmapPanel.height = 100;
    FillBack(0x000000);
    // 200 x 100 copied to 250, 150 covers x 250..448 and y 150..248.
    BlitWindow(bitmapPanel, 250, 150);
    EXPECT_EQ(Back(250, 150), PixelOf(0x3366CC));
    EXPECT_EQ(Back(448, 248), PixelOf(0x3366CC));
    EXPECT_EQ(Back(449, 150), 0u);
    EXPECT_EQ(Back(250, 249), 0u);
}

// A missing sheet is not an error: the frame stays white, the sheet slot is left unloaded, and the
// next BuildFrame reads the sheet once it exists, without any message.
TEST_F(WindowFrameTest, MissingSheetGivesWhiteBoxAndIsRetried)
{
    ASSERT_TRUE(BuildFrame(panel, 112, 40, 40));
    EXPECT_EQ(SlotPixel(112, 0, 0), 0xFFFFFFu);
    EXPECT_FALSE(display.IsSlotLoaded(kFrameSheetSlot));

    WriteFrameSheet(folder);
    ASSERT_TRUE(BuildFrame(panel, 112, 40, 40));
    EXPECT_EQ(SlotPixel(112, 0, 0), PixelOf(TileColour(0, 0)));
    EXPECT_TRUE(messages.empty());
}

TEST_F(WindowFrameTest, SheetSurfaceFailureIsReportedAndRetried)
{
    // The sheet is kMaxSurfaceSide + 8 = 8200 px wide, which the display refuses.
    folder.WriteOversizedBmp("FLM.BMP");
    BuildFrame(panel, 112, 40, 40);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "サーフェスの初期化に失敗しました。(ReadFlm)BMP\\FLM.BMP (8200 pixels wide, more than 8192)");
    // Not marked loaded, so tried again at the next frame, without saying it again.
    BuildFrame(panel, 112, 40, 40);
    EXPECT_EQ(messages.size(), 1u);
    WriteFrameSheet(folder);
    ASSERT_TRUE(BuildFrame(panel, 112, 40, 40));
    EXPECT_EQ(SlotPixel(112, 0, 0), PixelOf(TileColour(0, 0)));
}

// A frame that cannot be built leaves width and slot as they were: slot 999 does not exist, and
// tileSize 0 leaves no tile to build from.
TEST_F(WindowFrameTest, FailedFrameSurfaceLeavesPanelUnchanged)
{
    panel.width = 77;
    EXPECT_FALSE(BuildFrame(panel, 999, 140, 84));  // no such slot
    EXPECT_EQ(panel.width, 77);
    EXPECT_EQ(panel.slot, 0);
    panel.tileSize = 0;
    EXPECT_FALSE(BuildFrame(panel, 112, 140, 84));  // no tiles: nothing to build
    EXPECT_EQ(panel.width, 77);
}

// ReadWindowBitmap sets the panel's slot, then its width and height from the loaded bitmap; a
// missing file changes only the slot and reports nothing, and a surface failure reports once and
// keeps the old size.
TEST_F(WindowFrameTest, ReadWindowBitmapLoadsSizeOrReports)
{
    CMarkListPanel target;
    target.display = &display;
    folder.WriteBmp("choice2.bmp", 30, 20, [](int x, int) { return x < 15 ? ColorRef(0x00FF00) : kColourKey; });
    ReadWindowBitmap(target, 108, "BMP\\choice2.bmp");
    EXPECT_EQ(target.slot, 108);
    EXPECT_EQ(target.width, 30);
    EXPECT_EQ(target.height, 20);
    EXPECT_EQ(display.Header(108).width, 30);
    EXPECT_EQ(SlotPixel(108, 0, 0), PixelOf(0x00FF00));

    // A missing file: only the slot number changes.
    ReadWindowBitmap(target, 109, "BMP\\shop1.bmp");
    EXPECT_EQ(target.slot, 109);
    EXPECT_EQ(target.width, 30);
    EXPECT_TRUE(messages.empty());

    folder.WriteOversizedBmp("choice2.bmp");
    ReadWindowBitmap(target, 108, "BMP\\choice2.bmp");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "サーフェスの初期化に失敗しました。ReadWnd:BMP\\choice2.bmp (8200 pixels wide, more than 8192)");
    EXPECT_EQ(target.width, 30);
}

}  // namespace
