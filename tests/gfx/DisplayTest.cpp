/*
 * Tests CDisplay, a set of numbered slot surfaces plus a back buffer that PresentFrame hands to a
 * GameWindow. The fixture creates an 800 x 625 display bound to a RecordingWindow, which keeps
 * each presented frame as packed 0xRRGGBB values. Tests fill slots through MakeSlot, copy between
 * slots or onto the back buffer, and read pixels back with PixelAt. They cover keyed versus opaque
 * copies, clipping at the back buffer's edges, refusal of out-of-range arguments, and a released
 * display that stays inert until Create runs again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GfxTestSupport.h"
#include "gfx/Display.h"
#include "platform/GameWindow.h"

namespace {

// Colours as 0xRRGGBB; kBlue is the pixel value the slots use as their colour key (see
// SlotKeyIsThePixelOfPureBlue).
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kGrey = 0x808080;

class RecordingWindow : public GameWindow {
public:
    // Steps through rows by pitchBytes / 4 words but copies only width pixels of each, so row
    // padding never reaches frame, and masks the top byte so comparisons ignore it; frames counts
    // calls and frame holds only the latest one.
    void PresentFrame(const uint32_t* pixels, int width, int height, int pitchBytes) override
    {
        frames++;
        this->width = width;
        this->height = height;
        frame.assign(size_t(width) * height, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                frame[size_t(y) * width + x] = pixels[size_t(y) * (pitchBytes / 4) + x] & 0xFFFFFF;
    }
    // Timers and dialogs play no part in drawing, so these overrides do nothing.
    void SetTimer(int, uint32_t) override {}
    void KillTimer(int) override {}
    void EndDialog(int) override {}

    int frames = 0;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> frame;
};

class DisplayTest : public ::testing::Test {
protected:
    // Runs before every test, so each starts from a created display with kDefaultSlotCount slots
    // (250, as the first test checks) and no slot surfaces.
    void SetUp() override { ASSERT_TRUE(display.Create(&window, 800, 625, CDisplay::kDefaultSlotCount, false)); }

    // A slot of w x h filled with `rgb`.
    void MakeSlot(int slot, int w, int h, uint32_t rgb)
    {
        // A failed ASSERT here returns only from MakeSlot, but gtest still marks the test as
        // failed.
        ASSERT_TRUE(display.CreateSlotSurface(slot, w, h, kColourKey));
        ASSERT_EQ(display.FillSlot(slot, rgb), CDisplay::kOk);
    }

    RecordingWindow window;
    CDisplay display;
};

TEST_F(DisplayTest, CreateTwiceFailsAndReleaseTwiceIsHarmless)
{
    MakeSlot(4, 10, 10, kRed);
    // A second Create fails and keeps the old state: width 800, 250 slots and slot 4's surface all
    // survive.
    EXPECT_FALSE(display.Create(nullptr, 320, 200, 10, false));
    EXPECT_EQ(display.Width(), 800);
    EXPECT_EQ(display.SlotCount(), 250);
    EXPECT_NE(display.Slot(4), nullptr);

    // Release is called twice to show that a second call on a released display is harmless.
    display.Release();
    display.Release();
    EXPECT_FALSE(display.IsCreated());
    EXPECT_EQ(display.Slot(4), nullptr);
    EXPECT_EQ(display.BackBuffer(), nullptr);
    // Drawing on a released display does nothing.
    Rect r{0, 0, 10, 10};
    EXPECT_NE(display.CopyToBackBuffer(0, 0, r, 4), CDisplay::kOk);
    EXPECT_NE(display.ClearBackBuffer(), CDisplay::kOk);
    EXPECT_FALSE(display.CreateSlotSurface(4, 10, 10, kColourKey));
    // A released display has no window to present to, so the frame counter stays at 0.
    display.PresentFrame();
    EXPECT_EQ(window.frames, 0);

    // After Release, Create accepts a null window, a new size and only 10 slots.
    EXPECT_TRUE(display.Create(nullptr, 320, 200, 10, false));
    EXPECT_EQ(display.BackBuffer()->w, 320);
    EXPECT_EQ(display.SlotCount(), 10);
}

TEST_F(DisplayTest, CreateRefusesSizesThatAreNoWindow)
{
    CDisplay other;
    // Zero width and negative height are both refused, and a failed Create leaves the display
    // uncreated.
    EXPECT_FALSE(other.Create(nullptr, 0, 625, 250, false));
    EXPECT_FALSE(other.Create(nullptr, 800, -1, 250, false));
    EXPECT_FALSE(other.IsCreated());
}

// One 2 x 1 source whose left pixel is the key colour: keyed blits leave the destination there,
// the opaque copy does not.
TEST_F(DisplayTest, KeyColourIsSkippedByKeyedBlitsOnly)
{
    ASSERT_TRUE(display.CreateSlotSurface(1, 2, 1, kColourKey));
    PutPixel(display.Slot(1), 0, 0, kBlue);
    PutPixel(display.Slot(1), 1, 0, kRed);
    MakeSlot(0, 800, 625, kGreen);
    const Rect both{0, 0, 2, 1};

    // Argument order is destination slot 0, then source slot 1; the key pixel leaves green at (10,
    // 20), and only the red pixel lands at (11, 20).
    EXPECT_EQ(display.BlitKeyed(10, 20, both, 0, 1), CDisplay::kOk);
    EXPECT_EQ(PixelAt(display.Slot(0), 10, 20), kGreen);
    EXPECT_EQ(PixelAt(display.Slot(0), 11, 20), kRed);

    // Slot 0 is refilled and copied whole onto the back buffer so that the keyed blit below has
    // green beneath it.
    display.FillSlot(0, kGreen);
    Rect all{0, 0, 800, 625};
    display.CopyToBackBuffer(0, 0, all, 0);
    EXPECT_EQ(display.BlitKeyedToBack(30, 40, both, 1), CDisplay::kOk);
    EXPECT_EQ(PixelAt(display.BackBuffer(), 30, 40), kGreen);
    EXPECT_EQ(PixelAt(display.BackBuffer(), 31, 40), kRed);

    // CopyToBackBuffer may rewrite its rectangle when it clips, so it gets a copy rather than the
    // const original.
    Rect copy = both;
    EXPECT_EQ(display.CopyToBackBuffer(50, 60, copy, 1), CDisplay::kOk);
    EXPECT_EQ(PixelAt(display.BackBuffer(), 50, 60), kBlue);
    EXPECT_EQ(PixelAt(display.BackBuffer(), 51, 60), kRed);
}

// Rows are copied in blocks of four pixels plus a tail; key pixels anywhere in either, and a
// source area that does not start at the slot's left edge, must keep what lies beneath them.
TEST_F(DisplayTest, KeyedBlitKeepsTheDestinationUnderEveryKeyPixel)
{
    // Row 1 holds 13 pixels: keys at x = 1, 4, 7, 10 and 12, and distinct colours 0x010203 * (x +
    // 1) elsewhere; row 0 stays unset.
    ASSERT_TRUE(display.CreateSlotSurface(1, 13, 2, kColourKey));
    std::vector<uint32_t> expected;
    for (int x = 0; x < 13; ++x) {
        const bool key = x % 3 == 1 || x == 12;
        PutPixel(display.Slot(1), x, 1, key ? kBlue : 0x010203u * uint32_t(x + 1));
        if (x >= 2)
            expected.push_back(key ? kGreen : 0x010203u * uint32_t(x + 1));
    }
    MakeSlot(0, 800, 625, kGreen);
    // Rect is left, top, right, bottom with exclusive right and bottom, so {2, 1, 13, 2} is the 11
    // pixels x = 2..12 of row 1; landing at x = 5, the key pixels fall at destination x = 7, 10,
    // 13 and 15.
    ASSERT_EQ(display.BlitKeyed(5, 7, Rect{2, 1, 13, 2}, 0, 1), CDisplay::kOk);
    std::vector<uint32_t> row;
    for (int x = 5; x < 16; ++x)
        row.push_back(PixelAt(display.Slot(0), x, 7));
    EXPECT_EQ(row, expected);
    // The pixels just left of, right of and above the blitted row must stay green.
    EXPECT_EQ(PixelAt(display.Slot(0), 4, 7), kGreen);
    EXPECT_EQ(PixelAt(display.Slot(0), 16, 7), kGreen);
    EXPECT_EQ(PixelAt(display.Slot(0), 5, 6), kGreen);
}

TEST_F(DisplayTest, OpaqueSlotCopyAndTheKeyPixelTest)
{
    MakeSlot(1, 6, 4, kRed);
    PutPixel(display.Slot(1), 4, 2, kBlue);
    MakeSlot(0, 800, 625, kGreen);
    // The only key pixel is at (4, 2); the first two rectangles stop short of column 4 or row 2,
    // and the third covers exactly that pixel.
    EXPECT_FALSE(display.HasKeyPixels(1, Rect{0, 0, 4, 4}));
    EXPECT_FALSE(display.HasKeyPixels(1, Rect{0, 0, 6, 2}));
    EXPECT_TRUE(display.HasKeyPixels(1, Rect{4, 2, 5, 3}));
    EXPECT_TRUE(display.HasKeyPixels(1, Rect{0, 0, 6, 4}));
    // A rectangle reaching past the 6-pixel width answers false rather than reporting an error.
    EXPECT_FALSE(display.HasKeyPixels(1, Rect{0, 0, 7, 4})) << "outside the slot";
    EXPECT_FALSE(display.HasKeyPixels(2, Rect{0, 0, 1, 1})) << "empty slot";

    // The 3 x 3 source {3, 1, 6, 4} lands at (10, 20), so source (4, 2) becomes (11, 21), and (13,
    // 20) lies just past the copy.
    EXPECT_EQ(display.CopySlot(10, 20, Rect{3, 1, 6, 4}, 0, 1), CDisplay::kOk);
    EXPECT_EQ(PixelAt(display.Slot(0), 11, 21), kBlue) << "key pixels are copied too";
    EXPECT_EQ(PixelAt(display.Slot(0), 10, 20), kRed);
    EXPECT_EQ(PixelAt(display.Slot(0), 13, 20), kGreen);
    // CopySlot does not clip: 798 + 6 passes the 800-pixel width, and a 7-wide source passes the
    // 6-wide slot, so both are refused; the same slot as source and destination is refused as
    // well.
    EXPECT_EQ(display.CopySlot(798, 0, Rect{0, 0, 6, 4}, 0, 1), CDisplay::kRefused);
    EXPECT_EQ(display.CopySlot(0, 0, Rect{0, 0, 7, 4}, 0, 1), CDisplay::kRefused);
    EXPECT_EQ(display.CopySlot(0, 0, Rect{0, 0, 2, 2}, 1, 1), CDisplay::kRefused);
}

TEST_F(DisplayTest, SlotKeyIsThePixelOfPureBlue)
{
    MakeSlot(7, 4, 4, kGrey);
    uint32_t key = 0;
    ASSERT_EQ(SDL_GetColorKey(display.Slot(7), &key), 0);
    EXPECT_EQ(key & 0xFFFFFF, kBlue);
    // MatchColour takes its colour with red in the low byte, as 0x0A0B0C coming back as pixel
    // 0x0C0B0A shows; a null surface gives -1.
    EXPECT_EQ(CDisplay::MatchColour(display.Slot(7), kColourKey), int64_t(kBlue));
    EXPECT_EQ(CDisplay::MatchColour(display.Slot(7), 0x0A0B0C), int64_t(0x0C0B0A));
    // Without a colour, the pixel already at (0, 0).
    EXPECT_EQ(CDisplay::MatchColour(display.Slot(7), CDisplay::kInvalidColour), int64_t(kGrey));
    EXPECT_EQ(CDisplay::MatchColour(nullptr, kColourKey), -1);
}

// One clipping case: destination position, the rectangle passed in, the rectangle expected
// afterwards, and whether kOk is expected.
struct ClipCase {
    const char* name;
    int x, y;
    Rect rect;
    Rect expectedRect;
    bool drawn;
};

// The copied area is cut at the right and bottom edges of the back buffer, in the caller's
// rectangle; nothing else is clipped.
TEST_F(DisplayTest, CopyToBackBufferCutsAtRightAndBottomEdges)
{
    // Right and bottom are cut to the space left: at (790, 620) a 30 x 30 area keeps 800 - 790 =
    // 10 columns and 625 - 620 = 5 rows. Refused cases still have their right edge cut, as in the
    // past-the-edge case (right becomes 0) and the absurd case (INT32_MIN + 800).
    const ClipCase cases[] = {
        {"inside", 10, 10, {0, 0, 200, 100}, {0, 0, 200, 100}, true},
        {"right edge", 700, 0, {0, 0, 200, 10}, {0, 0, 100, 10}, true},
        {"right edge, offset source", 700, 0, {50, 0, 250, 10}, {50, 0, 150, 10}, true},
        {"bottom edge", 0, 600, {0, 0, 10, 50}, {0, 0, 10, 25}, true},
        {"both edges", 790, 620, {0, 0, 30, 30}, {0, 0, 10, 5}, true},
        {"past the right edge", 800, 0, {0, 0, 10, 10}, {0, 0, 0, 10}, false},
        {"negative x is not clipped", -10, 0, {0, 0, 20, 10}, {0, 0, 20, 10}, false},
        {"source larger than the slot", 0, 0, {0, 0, 300, 10}, {0, 0, 300, 10}, false},
        {"empty rectangle", 0, 0, {5, 5, 5, 9}, {5, 5, 5, 9}, false},
        {"absurd rectangle", 0, 0, {INT32_MIN, 0, INT32_MAX, 10}, {INT32_MIN, 0, INT32_MIN + 800, 10}, false},
    };
    MakeSlot(2, 256, 256, kRed);
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing makes every back buffer pixel 0, so the red count below measures only this
        // case's copy.
        display.ClearBackBuffer();
        Rect rect = c.rect;
        const int result = display.CopyToBackBuffer(c.x, c.y, rect, 2);
        EXPECT_EQ(rect, c.expectedRect);
        EXPECT_EQ(result == CDisplay::kOk, c.drawn);
        int painted = 0;
        for (int y = 0; y < 625; ++y)
            for (int x = 0; x < 800; ++x)
                painted += PixelAt(display.BackBuffer(), x, y) == kRed;
        // The slot is solid red, so a drawn copy paints exactly the clipped area, and a refused
        // one paints nothing.
        EXPECT_EQ(painted, c.drawn ? c.expectedRect.Width() * c.expectedRect.Height() : 0);
    }
}

// BlitKeyed does not clip: a rectangle that leaves either surface is refused and draws nothing.
TEST_F(DisplayTest, KeyedBlitsOutsideASurfaceAreRefused)
{
    // Destination slot 0 is 100 x 100 and source slot 1 is 20 x 20; each case leaves one of them,
    // and the huge position puts x plus width near the int limit.
    const struct {
        const char* name;
        int x, y;
        Rect rect;
    } cases[] = {
        {"past right", 95, 0, {0, 0, 10, 10}},
        {"past bottom", 0, 95, {0, 0, 10, 10}},
        {"negative position", -1, 0, {0, 0, 10, 10}},
        {"source past its slot", 0, 0, {15, 0, 25, 10}},
        {"negative source", 0, 0, {-1, 0, 9, 10}},
        {"inverted rectangle", 0, 0, {10, 0, 0, 10}},
        {"huge position", 0x7FFFFFF0, 0, {0, 0, 20, 10}},
        {"absurd width", 0, 0, {INT32_MIN, 0, INT32_MAX, 10}},
    };
    MakeSlot(0, 100, 100, kGreen);
    MakeSlot(1, 20, 20, kRed);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(display.BlitKeyed(c.x, c.y, c.rect, 0, 1), CDisplay::kOk);
        // ASSERT stops at the first changed pixel instead of reporting up to 10000 failures.
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                ASSERT_EQ(PixelAt(display.Slot(0), x, y), kGreen) << x << "," << y;
    }
    display.ClearBackBuffer();
    // Against the 800 x 625 back buffer: 795 + 10 passes the right edge, 620 + 10 passes the
    // bottom, and x is negative.
    EXPECT_NE(display.BlitKeyedToBack(795, 0, {0, 0, 10, 10}, 1), CDisplay::kOk);
    EXPECT_NE(display.BlitKeyedToBack(0, 620, {0, 0, 10, 10}, 1), CDisplay::kOk);
    EXPECT_NE(display.BlitKeyedToBack(-5, 0, {0, 0, 10, 10}, 1), CDisplay::kOk);
    EXPECT_EQ(PixelAt(display.BackBuffer(), 799, 0), 0u);
    EXPECT_EQ(PixelAt(display.BackBuffer(), 0, 624), 0u);
    EXPECT_EQ(PixelAt(display.BackBuffer(), 0, 0), 0u);

    // 90 + 10 equals 100, so an area ending exactly at the edge is accepted and reaches (99, 99).
    EXPECT_EQ(display.BlitKeyed(90, 90, {0, 0, 10, 10}, 0, 1), CDisplay::kOk);
    EXPECT_EQ(PixelAt(display.Slot(0), 99, 99), kRed);
    EXPECT_NE(display.BlitKeyed(0, 0, {0, 0, 1, 1}, 0, 9), CDisplay::kOk) << "empty source slot";
    // Slot 9 was never filled, and 250 is the first index past the 250 slots.
    EXPECT_NE(display.BlitKeyed(0, 0, {0, 0, 1, 1}, 250, 1), CDisplay::kOk) << "slot out of range";
}

TEST_F(DisplayTest, KeyedBlitWithinOneSlotCopiesTheOriginalPixels)
{
    ASSERT_TRUE(display.CreateSlotSurface(0, 4, 1, kColourKey));
    for (int x = 0; x < 4; ++x)
        PutPixel(display.Slot(0), x, 0, uint32_t(x + 1));
    // Overlapping areas: the source is read before it is overwritten.
    EXPECT_EQ(display.BlitKeyed(1, 0, {0, 0, 3, 1}, 0, 0), CDisplay::kOk);
    EXPECT_EQ(PixelAt(display.Slot(0), 0, 0), 1u);
    EXPECT_EQ(PixelAt(display.Slot(0), 1, 0), 1u);
    EXPECT_EQ(PixelAt(display.Slot(0), 2, 0), 2u);
    EXPECT_EQ(PixelAt(display.Slot(0), 3, 0), 3u);
}

TEST_F(DisplayTest, CreateSlotSurfaceReplacesTheSurface)
{
    MakeSlot(5, 800, 625, kRed);
    EXPECT_TRUE(display.IsSlotLoaded(5));
    ASSERT_TRUE(display.CreateSlotSurface(5, 32, 32, kColourKey));
    EXPECT_EQ(display.Slot(5)->w, 32);
    EXPECT_EQ(display.Slot(5)->h, 32);

    // Sizes no surface can have leave the slot empty.
    for (auto [w, h] : {std::pair{0, 10}, {10, -3}, {CDisplay::kMaxSurfaceSide + 1, 1}}) {
        EXPECT_FALSE(display.CreateSlotSurface(5, w, h, kColourKey));
        EXPECT_EQ(display.Slot(5), nullptr);
        EXPECT_FALSE(display.IsSlotLoaded(5));
    }
    EXPECT_FALSE(display.CreateSlotSurface(-1, 4, 4, kColourKey));
    EXPECT_FALSE(display.CreateSlotSurface(250, 4, 4, kColourKey));
}

TEST_F(DisplayTest, FillClearAndPresentHandTheWholeFrameToTheWindow)
{
    MakeSlot(3, 8, 8, 0xFFFFFF);
    EXPECT_EQ(PixelAt(display.Slot(3), 7, 7), 0xFFFFFFu);
    // Slot 4 has no surface, so it cannot be filled.
    EXPECT_NE(display.FillSlot(4, 0), CDisplay::kOk);

    Rect r{0, 0, 8, 8};
    display.ClearBackBuffer();
    // 792 + 8 = 800 and 617 + 8 = 625, so the slot fills the bottom-right corner exactly.
    display.CopyToBackBuffer(792, 617, r, 3);
    display.PresentFrame();
    ASSERT_EQ(window.frames, 1);
    EXPECT_EQ(window.width, 800);
    EXPECT_EQ(window.height, 625);
    EXPECT_EQ(window.frame[0], 0u);
    EXPECT_EQ(window.frame[624 * 800 + 799], 0xFFFFFFu);
    // Index 617 * 800 + 791 is the pixel just left of the copied square, which must stay black.
    EXPECT_EQ(window.frame[617 * 800 + 791], 0u);

    display.ClearBackBuffer();
    display.PresentFrame();
    // Clearing and presenting again replaces the window's whole frame, so the corner is black
    // again.
    EXPECT_EQ(window.frame[624 * 800 + 799], 0u);
}

}  // namespace
