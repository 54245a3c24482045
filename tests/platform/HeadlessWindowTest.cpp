/*
 * Checks that HeadlessWindow's timers fire only as Advance moves its VirtualClock, and that
 * PresentFrame keeps its own copy of the pixels without the row padding.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/HeadlessWindow.h"

TEST(HeadlessWindow, TimersFireOnTheVirtualClockUntilKilled)
{
    VirtualClock clock;
    HeadlessWindow window(clock);
    const uint32_t start = clock.Milliseconds();
    window.SetTimer(1, 1000);

    std::vector<uint32_t> firedAt;
    // 999 ms leaves the 1000 ms timer one millisecond short.
    window.Advance(999, [&](int) { firedAt.push_back(clock.Milliseconds() - start); });
    EXPECT_TRUE(firedAt.empty());
    // Reaching 3000 ms fires the timer three times, and each handler call sees the clock at that
    // firing's due time.
    window.Advance(2001, [&](int id) {
        EXPECT_EQ(id, 1);
        firedAt.push_back(clock.Milliseconds() - start);
    });
    EXPECT_EQ(firedAt, (std::vector<uint32_t>{1000, 2000, 3000}));
    EXPECT_EQ(clock.Milliseconds() - start, 3000u);

    // The handler kills the timer in its first firing, at 4000 ms, so it fires no more, yet
    // Advance still runs the full 5000 ms.
    window.Advance(5000, [&](int id) { window.KillTimer(id); firedAt.push_back(clock.Milliseconds() - start); });
    EXPECT_EQ(firedAt.size(), 4u) << "a timer killed by its handler fires no more";
    EXPECT_FALSE(window.TimerActive(1));
    EXPECT_EQ(clock.Milliseconds() - start, 8000u);
}

TEST(HeadlessWindow, KeepsACopyOfThePresentedFrame)
{
    VirtualClock clock;
    HeadlessWindow window(clock);
    // A 2 x 2 frame with padding after each row.
    uint32_t pixels[] = {1, 2, 0xDEAD, 3, 4, 0xBEEF};
    // Rows are 3 words apart and the third word of each is padding that Frame leaves out; changing
    // pixels afterwards shows the frame was copied.
    window.PresentFrame(pixels, 2, 2, 3 * sizeof(uint32_t));
    pixels[0] = 99;
    EXPECT_EQ(window.Frame(), (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(window.PresentCount(), 1);
}
