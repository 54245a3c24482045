#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "TestGameFolder.h"
#include "app/GameDlg.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "platform/headless/HeadlessWindow.h"

namespace {

struct RecordedBoxes {
    std::vector<std::pair<std::string, std::string>> boxes;
    MessageBoxSink old;
    RecordedBoxes()
    {
        old = SetMessageBoxSink([this](const std::string& caption, const std::string& text) {
            boxes.emplace_back(caption, text);
        });
    }
    ~RecordedBoxes() { SetMessageBoxSink(old); }
};

uint32_t PixelAt(const HeadlessWindow& w, int x, int y)
{
    return w.Frame()[size_t(y) * w.FrameWidth() + x] & 0xFFFFFF;
}

} // namespace

TEST(BootMode, ShowsTheLogoAndEndsItsWaitAtTheTimer)
{
    TestGameFolder game("boot");
    game.WriteSolidBitmap("bmp/logo.bmp", 320, 200, 0x20, 0x40, 0x80);
    SetGameFolder(game.Root());

    VirtualClock clock;
    HeadlessWindow window(clock);
    CGameDlg dlg(window, clock);
    ASSERT_TRUE(dlg.OnCreate());

    EXPECT_EQ(dlg.m_mode, Boot);
    EXPECT_EQ(dlg.m_modeStack, std::vector<int>{Boot});
    ASSERT_TRUE(window.HasFrame());
    EXPECT_EQ(window.FrameWidth(), 800);
    EXPECT_EQ(window.FrameHeight(), 625);
    EXPECT_EQ(PixelAt(window, 0, 0), 0x204080u);
    EXPECT_EQ(PixelAt(window, 319, 199), 0x204080u);
    EXPECT_EQ(PixelAt(window, 320, 0), 0u) << "the rest of the back buffer is cleared";
    EXPECT_TRUE(window.TimerActive(1));

    int timers = 0;
    window.Advance(999, [&](int id) { ++timers; dlg.OnTimer(id); });
    EXPECT_EQ(timers, 0);
    window.Advance(1, [&](int id) { ++timers; dlg.OnTimer(id); });
    EXPECT_EQ(timers, 1);
    EXPECT_FALSE(window.TimerActive(1)) << "the first timer event kills the timer";

    dlg.OnClose();
    dlg.OnDestroy();
    SetGameFolder(".");
}

TEST(BootMode, AClickBeforeTheSecondAlsoKillsTheTimer)
{
    TestGameFolder game("bootclick");
    SetGameFolder(game.Root());  // no logo at all: the back buffer stays black
    VirtualClock clock;
    HeadlessWindow window(clock);
    CGameDlg dlg(window, clock);
    ASSERT_TRUE(dlg.OnCreate());
    EXPECT_EQ(PixelAt(window, 400, 300), 0u);
    EXPECT_TRUE(window.TimerActive(1));
    dlg.OnLButtonDown(10, 10);
    EXPECT_FALSE(window.TimerActive(1));
    SetGameFolder(".");
}

TEST(WindowSetup, EachFailureShowsItsMessageAndRefusesTheWindow)
{
    struct Case {
        SetupFault fault;
        const char* text;
    } cases[] = {
        {SetupFault::Display, "DirectDrawの初期化に失敗しました。"},
        {SetupFault::Clipper, "クリップの初期化に失敗しました。"},
        {SetupFault::ClipperWindow, "SetHWndに失敗しました。"},
        {SetupFault::ClipperAttach, "SetClipperに失敗しました。"},
    };
    for (const Case& c : cases) {
        RecordedBoxes recorded;
        VirtualClock clock;
        HeadlessWindow window(clock);
        CGameDlg dlg(window, clock);
        dlg.SetSetupFault(c.fault);
        EXPECT_FALSE(dlg.OnCreate());
        ASSERT_EQ(recorded.boxes.size(), 1u) << c.text;
        EXPECT_EQ(recorded.boxes[0].first, "確認");
        EXPECT_EQ(recorded.boxes[0].second, c.text);
        EXPECT_FALSE(window.HasFrame()) << "no logo before a failed set-up ends the program";
        EXPECT_FALSE(window.TimerActive(1));
        dlg.OnDestroy();
    }
}

TEST(WindowShutdown, CloseThenDestroyReleasesOnceAndStopsTheWorkerTicks)
{
    VirtualClock clock;
    HeadlessWindow window(clock);
    CGameDlg dlg(window, clock);
    ASSERT_TRUE(dlg.OnCreate());
    dlg.OnClose();
    EXPECT_EQ(dlg.m_closing, 1);
    EXPECT_FALSE(dlg.m_display.IsCreated());
    dlg.OnDestroy();  // the second release finds nothing to do
    dlg.OnDestroy();
    EXPECT_FALSE(dlg.m_display.IsCreated());
    dlg.WorkerTick();  // no dispatch once closing: nothing is drawn on a released display
    EXPECT_EQ(dlg.m_mode, Boot);
}
