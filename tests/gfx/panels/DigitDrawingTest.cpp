#include <gtest/gtest.h>

#include "PanelTestSupport.h"
#include "gfx/DigitDrawing.h"

namespace {

// Glyph d of a sheet is filled with DigitColour(d), except its last column and row, which get
// a colour of their own so that a rule copying them shows.
ColorRef DigitColour(int d)
{
    return ColorRef(0x000100 * (d + 1) + 0x20);
}
constexpr ColorRef kEdgeColour = 0x0000EE;
constexpr ColorRef kBackground = 0x404040;

class DigitDrawingTest : public PanelDisplayTest {
protected:
    // A sheet of ten w x h glyphs; the last column and row of each glyph are kEdgeColour.
    void MakeSheet(int slot, int w, int h)
    {
        MakeSlot(slot, 10 * w, h, kEdgeColour);
        for (int d = 0; d < 10; ++d)
            FillSlotArea(slot, d * w, 0, w - 1, h - 1, DigitColour(d));
    }

    // The digit drawn with its top-left corner at (x, y), or -1 for background.
    int DigitOnBack(int x, int y)
    {
        for (int d = 0; d < 10; ++d)
            if (Back(x, y) == PixelOf(DigitColour(d)))
                return d;
        EXPECT_EQ(Back(x, y), PixelOf(kBackground));
        return -1;
    }
};

TEST_F(DigitDrawingTest, StatusDigitsRightAlignedWithoutLeadingZeros)
{
    MakeSheet(kStatusDigitSlot, 15, 30);
    struct Case {
        int value;
        int digits[4];  // per place, -1 = empty
    };
    const Case cases[] = {
        {305, {-1, 3, 0, 5}},
        {0, {-1, -1, -1, 0}},
        {7, {-1, -1, -1, 7}},
        {12345, {2, 3, 4, 5}},  // the highest digit is dropped
        {1000, {1, 0, 0, 0}},
        {-5, {-1, -1, -1, -1}},
        {-305, {-1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        FillBack(kBackground);
        DrawStatusNumber(display, c.value, 160, 20, 4);
        for (int place = 0; place < 4; ++place)
            EXPECT_EQ(DigitOnBack(160 + 15 * place, 20), c.digits[place]) << "place " << place;
        EXPECT_EQ(DigitOnBack(145, 20), -1);
    }
    // The glyph rectangle stops one pixel short: the sheet's edge column and row stay behind.
    FillBack(kBackground);
    DrawStatusNumber(display, 8, 160, 20, 4);
    EXPECT_EQ(Back(205 + 13, 20 + 28), PixelOf(DigitColour(8)));
    EXPECT_EQ(Back(205 + 14, 20), PixelOf(kBackground));
    EXPECT_EQ(Back(205, 20 + 29), PixelOf(kBackground));
}

TEST_F(DigitDrawingTest, GeneralMemberDrawsIntoASlotWithWholeGlyphs)
{
    MakeSheet(kFloorDigitSlot, 30, 58);
    MakeSlot(0, 200, 100, kBackground);
    DrawNumber(display, 42, 10, 5, 30, 58, 3, 0, kFloorDigitSlot);
    EXPECT_EQ(SlotPixel(0, 10, 5), PixelOf(kBackground));
    EXPECT_EQ(SlotPixel(0, 40, 5), PixelOf(DigitColour(4)));
    EXPECT_EQ(SlotPixel(0, 70, 5), PixelOf(DigitColour(2)));
    EXPECT_EQ(SlotPixel(0, 99, 62), PixelOf(kEdgeColour));  // whole glyph, edge included
}

TEST_F(DigitDrawingTest, HitNumberLandsOnTheCanvasFromX150)
{
    MakeSheet(kDamageDigitSlot, 50, 70);
    MakeSlot(0, 800, 625, kBackground);
    DrawHitNumber(display, 27, 400, 100);
    EXPECT_EQ(SlotPixel(0, 500, 100), PixelOf(DigitColour(2)));
    EXPECT_EQ(SlotPixel(0, 550, 100), PixelOf(DigitColour(7)));
    EXPECT_EQ(SlotPixel(0, 450, 100), PixelOf(kBackground));
}

TEST_F(DigitDrawingTest, LargeAndInputDigits)
{
    MakeSheet(kInputDigitSlot, 20, 40);
    FillBack(kBackground);
    DrawLargeNumber(display, 96, 100, 200);
    EXPECT_EQ(DigitOnBack(140, 200), 9);
    EXPECT_EQ(DigitOnBack(160, 200), 6);
    EXPECT_EQ(DigitOnBack(120, 200), -1);
    EXPECT_EQ(Back(160 + 19, 200), PixelOf(kBackground));

    MakeSlot(107, 160, 100, kBackground);
    DrawInputNumber(display, 15, 107);
    EXPECT_EQ(SlotPixel(107, 100, 20), PixelOf(DigitColour(5)));
    EXPECT_EQ(SlotPixel(107, 80, 20), PixelOf(DigitColour(1)));
    EXPECT_EQ(SlotPixel(107, 60, 20), PixelOf(kBackground));
}

TEST_F(DigitDrawingTest, PureBlueAroundGlyphsIsTransparent)
{
    MakeSheet(kStatusDigitSlot, 15, 30);
    FillSlotArea(kStatusDigitSlot, 15 * 4, 0, 5, 30, kColourKey);
    FillBack(kBackground);
    DrawStatusNumber(display, 4, 0, 0, 1);
    EXPECT_EQ(Back(2, 2), PixelOf(kBackground));
    EXPECT_EQ(Back(7, 2), PixelOf(DigitColour(4)));
}

}  // namespace
