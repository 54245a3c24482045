/*
 * Drives StaffRollMode directly on a TestModeContext, feeding it a staff script through Handle and
 * reading the outcome off the 800 x 625 back buffer and the context's logs. The fixture's Enter
 * loads the script and sends the Enter event; later Tick, Resume or Click events continue from
 * where the roll stopped. Text is found as rows of white pixels, and waits are timed on the
 * context's virtual clock, which each test advances by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "TestModeContext.h"
#include "TestTranslation.h"
#include "gfx/GfxTestSupport.h"
#include "data/TextEncoding.h"
#include "modes/StaffRollMode.h"
#include "script/ScriptTextFilter.h"

namespace {

// None of these colours is white, so pictures never count as text in WhiteIn or WhiteRows.
constexpr uint32_t kRed = 0xC00000;
constexpr uint32_t kYellow = 0xFFFF00;
constexpr uint32_t kBlue = 0x0000FF;

struct RollFixture {
    TestModeContext c;
    StaffRollMode roll{c};

    explicit RollFixture(const std::string& tag) : c(tag)
    {
        c.WritePicture("red.bmp", SolidBmp(800, 625, kRed));
        // The layer's left half is blue and its right half yellow; the picture test shows the blue
        // half letting the red picture through.
        c.WritePicture("lay.bmp", MakeBmp(20, 10, 24, {}, [](int x, int) { return x < 10 ? kBlue : kYellow; }));
    }

    // Line 0 is a comment; the roll starts at line 1.
    bool Enter(const std::string& lines)
    {
        c.m_staffScript.LoadFromMemory("#%% staff\n" + lines);
        return roll.Handle(0, 0, ::Enter);
    }
    bool Event(int event) { return roll.Handle(0, 0, event); }

    uint32_t Back(int x, int y) const { return PixelAt(c.m_display.BackBuffer(), x, y); }
    // The rows of the back buffer in [top, bottom) that hold white text pixels.
    bool WhiteIn(int top, int bottom) const
    {
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 800; ++x)
                if (Back(x, y) == 0xFFFFFF)
                    return true;
        return false;
    }
    // The first and last rows holding white pixels; -1 when none.
    std::pair<int, int> WhiteRows() const
    {
        // Scanning breaks at the first white pixel of each row, so only rows are found, not where
        // text lies across them.
        int first = -1, last = -1;
        for (int y = 0; y < 625; ++y)
            for (int x = 0; x < 800; ++x)
                if (Back(x, y) == 0xFFFFFF) {
                    if (first < 0)
                        first = y;
                    last = y;
                    break;
                }
        return {first, last};
    }
};

} // namespace

TEST(StaffRoll, TextLinesAre35PixelsApartFrom250AndStartAgainAfterEachWait)
{
    RollFixture f("roll-lines");
    // Enter returns false while the roll still runs, here halted at the first wait.
    EXPECT_FALSE(f.Enter("HHHH\nHHHH\nHHHH\n#WAIT 1\nHHHH\n#WAIT 1\n#END\n"));
    // Three 26-pixel lines: the first starts at 250, the third ends before 320 + 35.
    auto [first, last] = f.WhiteRows();
    EXPECT_GE(first, 250);
    EXPECT_LT(first, 250 + 35);
    EXPECT_GE(last, 320);
    EXPECT_LT(last, 355);
    // The middle line's step is rows 285 to 319.
    EXPECT_TRUE(f.WhiteIn(285, 310));
    EXPECT_EQ(g_waitSeconds, 1);

    f.c.m_display.ClearBackBuffer();
    // Exactly the one second that #WAIT 1 asked for.
    f.c.VClock().Advance(1000);
    EXPECT_FALSE(f.Event(Tick));
    std::tie(first, last) = f.WhiteRows();
    EXPECT_GE(first, 250);
    EXPECT_LT(last, 285) << "the line after the wait is the first of its group";
}

TEST(StaffRoll, ALineIsCentredAcrossTheScreen)
{
    RollFixture f("roll-centre");
    f.Enter("HH\n#WAIT 1\n");
    // left starts past every column and right before every column, so an undrawn line fails the
    // first check.
    int left = 800, right = -1;
    for (int y = 250; y < 285; ++y)
        for (int x = 0; x < 800; ++x)
            if (f.Back(x, y) == 0xFFFFFF) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, 0) << "the line is drawn";
    EXPECT_GT(left, 300) << "not drawn from the left edge";
    // The centre of columns 0 to 799 is 399.5.
    EXPECT_NEAR((left + right) / 2.0, 399.5, 4.0);
}

// Speech, choices and sub-mode starts mean nothing in the roll: it steps past them without
// drawing, handing over or moving the text position.
TEST(StaffRoll, CommandsTheRollDoesNotHandleStepOn)
{
    RollFixture f("roll-ignored");
    // Each of these lines is passed over; the HHHH line still lands in the first step at 250.
    EXPECT_FALSE(f.Enter("'a speech\n,b speech\n#FIGHT\n#ROLL\n#COMSTART\n#SEL 1,Q\n#S x,L\n#YNSEL 2\n#S y,L\n#S n,L\n"
                         "HHHH\n#WAIT 9\n"));
    EXPECT_TRUE(f.c.pushed.empty());
    EXPECT_EQ(f.c.nextEvent, 0);
    EXPECT_EQ(g_waitSeconds, 9);
    auto [first, last] = f.WhiteRows();
    EXPECT_GE(first, 250);
    EXPECT_LT(last, 285) << "only the one text line is drawn";
}

TEST(StaffRoll, AWaitEndsWhenItsSecondsHavePassedOnTheGameClock)
{
    struct Case {
        const char* wait;
        uint32_t before;  // clock advance that must not end it
        uint32_t after;   // total advance that ends it
    } cases[] = {
        {"#WAIT 0", 0, 0},
        {"#WAIT 2", 1999, 2000},
        {"#WAIT 1x", 999, 1000},  // atoi
        {"#WAIT -3", 0, 0},       // a negative wait counts as none
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.wait);
        RollFixture f("roll-wait");
        f.Enter(std::string(tc.wait) + "\nHHHH\n#WAIT 9\n");
        // A zero 'before' means the wait must end on the first tick with no time passed.
        if (tc.before > 0) {
            f.c.VClock().Advance(tc.before);
            f.Event(Tick);
            EXPECT_FALSE(f.WhiteIn(0, 625)) << "still waiting";
        }
        f.c.VClock().Advance(tc.after - tc.before);
        EXPECT_FALSE(f.Event(Tick));
        EXPECT_TRUE(f.WhiteIn(250, 285));
        // After the wait the roll draws the text line and halts at #WAIT 9.
        EXPECT_EQ(g_waitSeconds, 9);
    }
}

TEST(StaffRoll, AWaitAcrossTheClockWrapEndsOnTime)
{
    RollFixture f("roll-wrap");
    f.c.VClock().Advance(0xFFFFFFFFu - f.c.VClock().Milliseconds() - 499);  // 500 ms before the wrap
    f.Enter("#WAIT 1\nHHHH\n");
    // The wait began at 4294966796 ms; 999 ms later the counter has wrapped to 499, and only an
    // unsigned difference still gives 999 here and 1000 after the next step.
    f.c.VClock().Advance(999);
    f.Event(Tick);
    EXPECT_FALSE(f.WhiteIn(0, 625));
    f.c.VClock().Advance(1);
    f.Event(Tick);
    EXPECT_TRUE(f.WhiteIn(250, 285));
}

TEST(StaffRoll, PicturesAndLayersShowAtOnceAndYieldToTheNextTick)
{
    RollFixture f("roll-picture");
    // Enter stops after the picture: one frame is presented and the layer waits for the next tick.
    EXPECT_FALSE(f.Enter("#PICTURE red.bmp\n#LAY lay.bmp,100,100\nHHHH\n#END\n"));
    EXPECT_EQ(f.Back(400, 300), kRed);
    EXPECT_EQ(f.c.presents, 1);
    EXPECT_FALSE(f.Event(Tick));
    // Inside the layer's blue half the red picture still shows; the yellow half covers it.
    EXPECT_EQ(f.Back(105, 105), kRed);
    EXPECT_EQ(f.Back(115, 105), kYellow);
    EXPECT_EQ(PixelAt(f.c.m_display.Slot(0), 115, 105), kYellow) << "the layer goes onto the canvas";
    EXPECT_FALSE(f.WhiteIn(0, 625));
    // The third tick draws the text line and reaches #END: Handle returns true and queues Resume.
    EXPECT_TRUE(f.Event(Tick));
    EXPECT_TRUE(f.WhiteIn(250, 285));
    EXPECT_EQ(f.c.nextEvent, Resume);
}

TEST(StaffRoll, EnterStartsFromTheTopAndResumeGoesOn)
{
    RollFixture f("roll-enter");
    f.c.m_skip = 1;
    f.c.m_choicePanel.Open(0, 140, 28, 100, 60, "x");
    f.c.m_activePanel = nullptr;
    f.c.m_staffScript.LoadFromMemory("#%% staff\n#MUSIC\n#SOUND s.wav\n#WAIT 5\n#MUSIC end.mid\n#WAIT 5\n");
    f.c.m_staffScript.SetCurrentLine(4);
    EXPECT_FALSE(f.Event(Enter));
    EXPECT_EQ(f.c.m_audio.MidiFile(), "MUSIC\\") << "the roll plays even an empty name";
    EXPECT_EQ(f.c.Sounds().Calls().back(), "playsync MUSIC\\s.wav");
    EXPECT_EQ(f.c.m_skip, 0);
    EXPECT_EQ(f.c.m_activePanel, &f.c.m_choicePanel);
    EXPECT_EQ(f.c.m_choicePanel.itemCount, 0);
    EXPECT_EQ(f.c.m_staffScript.GetCurrentLine(), 4);

    f.c.m_skip = 1;
    EXPECT_FALSE(f.Event(Resume));
    EXPECT_EQ(f.c.m_audio.MidiFile(), "MUSIC\\end.mid");
    EXPECT_EQ(g_waitSeconds, 5);
    EXPECT_EQ(f.c.m_skip, 1) << "Resume leaves the skip flag alone";
}

TEST(StaffRoll, AnyClickEndsTheRollAndOtherEventsDoNothing)
{
    RollFixture f("roll-click");
    f.Enter("HHHH\n#WAIT 0\nHHHH\n#END\n");
    const int line = f.c.m_staffScript.GetCurrentLine();
    // Timer and Cancel neither end the roll nor move the script.
    EXPECT_FALSE(f.Event(Timer));
    EXPECT_FALSE(f.Event(Cancel));
    EXPECT_EQ(f.c.m_staffScript.GetCurrentLine(), line);
    EXPECT_TRUE(f.Event(Click));
    EXPECT_EQ(f.c.nextEvent, Resume);
}

// A translated line that wraps pushes the next one down, so two lines never overlap; a line
// that fits keeps the roll's 35-pixel step.
TEST(StaffRoll, AWrappedTranslatedLinePushesTheNextDown)
{
    struct Case {
        const char* name;
        std::string first;
        int secondTop;  // where the second line begins
    };
    const std::string wide = "Direction artistique, musique originale, bruitages et chansons du festival d’hiver";
    for (const Case& tc : {Case{"fits", "Musique", 250 + 35}, Case{"wraps", wide, 250 + 35 + 26}}) {
        SCOPED_TRACE(tc.name);
        RollFixture f("roll-wrap");
        TestTranslation french;
        french.to = {{"ONE", tc.first}, {"TWO", "FIN"}};
        f.c.m_staffScript.SetTextFilter(&french);
        f.Enter("ONE\nTWO\n#WAIT 1\n");
        // The second line is the last band of rows holding text.
        int bottom = f.WhiteRows().second;
        ASSERT_GT(bottom, 0);
        // Walk up from the last white row while the row above also holds white, reaching the top
        // of the last band.
        int top = bottom;
        while (top > 0 && f.WhiteIn(top - 1, top))
            --top;
        EXPECT_GE(top, tc.secondTop);
        EXPECT_LT(top, tc.secondTop + 26);
        EXPECT_TRUE(f.WhiteIn(250, 250 + 26)) << "the first line is drawn";
    }
}
