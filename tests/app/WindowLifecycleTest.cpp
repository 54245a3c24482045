/*
 * Tests the window object's life on headless devices: boot with its logo and one-second timer,
 * set-up faults that each show one message box and refuse the window, close and destroy order, the
 * title screen's buttons and save-slot list, the worker thread's stop, and what loading places in
 * the display slots and panels. Game builds the devices in member order around a CGameDlg whose
 * worker runs by hand; TitleGame takes one through boot onto the title. RecordedBoxes and local
 * sinks capture message boxes instead of showing them. The game folder is set through a free
 * function, so tests set it back to "." before their temporary folder is removed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "TestGameFolder.h"
#include "app/GameDlg.h"
#include "data/SaveSlots.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "platform/headless/HeadlessMusicDevice.h"
#include "platform/headless/HeadlessSoundPlayer.h"
#include "platform/headless/HeadlessWindow.h"

namespace {

// Collects each message box's caption and text while it exists and puts the previous sink back
// when it goes.
struct RecordedBoxes {
    std::vector<std::pair<std::string, std::string>> boxes;
    MessageBoxSink old;
    RecordedBoxes()
    {
        // The sink captures this, so the recorder must stay where it is while the sink is
        // installed.
        old = SetMessageBoxSink([this](const std::string& caption, const std::string& text) {
            boxes.emplace_back(caption, text);
        });
    }
    ~RecordedBoxes() { SetMessageBoxSink(old); }
};

// A window object on headless devices, driving its worker passes by hand.
struct Game {
    VirtualClock clock;
    HeadlessWindow window{clock};
    HeadlessMusicDevice music{clock};
    HeadlessSoundPlayer sounds{clock};
    CGameDlg dlg{window, clock, music, sounds};
    // The worker only runs when a test calls it, so each step's effect can be checked on its own.
    Game() { dlg.UseManualWorker(); }
};

// A point of the screen on a panel's item (1-based), found through the panel's own hit test.
std::pair<int, int> PointOnItem(CListPanel& panel, int item)
{
    // Scans the 800 by 625 screen row by row and returns the first point, topmost then leftmost,
    // that the panel's HitTest maps to the item; up to 500,000 calls.
    for (int y = 0; y < 625; ++y)
        for (int x = 0; x < 800; ++x)
            if (panel.HitTest(x, y) == item)
                return {x, y};
    // A missing item fails the test and yields (-1, -1).
    ADD_FAILURE() << "no point on item " << item;
    return {-1, -1};
}

uint32_t PixelAt(const HeadlessWindow& w, int x, int y)
{
    // The frame is row-major: (319, 199) on an 800-wide frame is index 199 * 800 + 319 = 159519;
    // the top byte is masked off.
    return w.Frame()[size_t(y) * w.FrameWidth() + x] & 0xFFFFFF;
}

} // namespace

TEST(BootMode, ShowsTheLogoAndEndsItsWaitAtTheTimer)
{
    TestGameFolder folder("boot");
    // 0x20, 0x40, 0x80 packs to 0x204080, the value the pixel checks expect.
    folder.WriteSolidBitmap("bmp/logo.bmp", 320, 200, 0x20, 0x40, 0x80);
    SetGameFolder(folder.Root());

    Game game;
    HeadlessWindow& window = game.window;
    CGameDlg& dlg = game.dlg;
    ASSERT_TRUE(dlg.OnCreate());

    EXPECT_EQ(dlg.m_mode, Boot);
    EXPECT_EQ(dlg.m_modeStack, std::vector<int>{Boot});
    ASSERT_TRUE(window.HasFrame());
    EXPECT_EQ(window.FrameWidth(), 800);
    EXPECT_EQ(window.FrameHeight(), 625);
    EXPECT_EQ(PixelAt(window, 0, 0), 0x204080u);
    // (319, 199) is the logo's last pixel and (320, 0) the first one to its right.
    EXPECT_EQ(PixelAt(window, 319, 199), 0x204080u);
    EXPECT_EQ(PixelAt(window, 320, 0), 0u) << "the rest of the back buffer is cleared";
    EXPECT_TRUE(window.TimerActive(1));

    int timers = 0;
    // 999 ms is one short of the timer's second, so no event fires; the next millisecond fires it
    // once.
    window.Advance(999, [&](int id) { ++timers; dlg.OnTimer(id); });
    EXPECT_EQ(timers, 0);
    window.Advance(1, [&](int id) { ++timers; dlg.OnTimer(id); });
    EXPECT_EQ(timers, 1);
    EXPECT_FALSE(window.TimerActive(1)) << "the first timer event kills the timer";
    EXPECT_EQ(dlg.m_mode, Title) << "loading ends on the title";
    // The title is pushed over Boot, leaving two Boot entries on the stack.
    EXPECT_EQ(dlg.m_modeStack, (std::vector<int>{Boot, Boot})) << "Boot stays below the title";

    dlg.OnClose();
    dlg.OnDestroy();
    SetGameFolder(".");
}

TEST(BootMode, AClickBeforeTheSecondAlsoKillsTheTimer)
{
    TestGameFolder folder("bootclick");
    SetGameFolder(folder.Root());  // no logo at all: the back buffer stays black
    Game game;
    HeadlessWindow& window = game.window;
    CGameDlg& dlg = game.dlg;
    ASSERT_TRUE(dlg.OnCreate());
    EXPECT_EQ(PixelAt(window, 400, 300), 0u);
    EXPECT_TRUE(window.TimerActive(1));
    // A click before the timer fires ends the boot the same way the timer would.
    dlg.OnLButtonDown(10, 10);
    EXPECT_FALSE(window.TimerActive(1));
    EXPECT_EQ(dlg.m_mode, Title);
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
    // Each case makes a new recorder and game, so exactly one box per fault is expected.
    for (const Case& c : cases) {
        RecordedBoxes recorded;
        Game game;
        HeadlessWindow& window = game.window;
        CGameDlg& dlg = game.dlg;
        dlg.SetSetupFault(c.fault);
        EXPECT_FALSE(dlg.OnCreate());
        ASSERT_EQ(recorded.boxes.size(), 1u) << c.text;
        EXPECT_EQ(recorded.boxes[0].first, "確認");
        EXPECT_EQ(recorded.boxes[0].second, c.text);
        // The failed OnCreate must stop before the logo is drawn and before the timer starts.
        EXPECT_FALSE(window.HasFrame()) << "no logo before a failed set-up ends the program";
        EXPECT_FALSE(window.TimerActive(1));
        // OnDestroy still runs after a failed OnCreate.
        dlg.OnDestroy();
    }
}

TEST(WindowShutdown, CloseThenDestroyReleasesOnceAndStopsTheWorkerTicks)
{
    Game game;
    CGameDlg& dlg = game.dlg;
    ASSERT_TRUE(dlg.OnCreate());
    // OnClose alone sets the closing flag and releases the display.
    dlg.OnClose();
    EXPECT_EQ(dlg.m_closing, 1);
    EXPECT_FALSE(dlg.m_display.IsCreated());
    dlg.OnDestroy();  // the second release finds nothing to do
    dlg.OnDestroy();
    EXPECT_FALSE(dlg.m_display.IsCreated());
    // Once closing, a worker tick dispatches nothing, so the mode stays Boot.
    dlg.WorkerTick();  // no dispatch once closing: nothing is drawn on a released display
    EXPECT_EQ(dlg.m_mode, Boot);
}

namespace {

// A game that has loaded and sits on its title screen.
struct TitleGame : Game {
    TestGameFolder folder{"title"};
    TitleGame()
    {
        // A title bitmap filling the frame, so any pixel shows 0x102030.
        folder.WriteSolidBitmap("BMP/TITLE.BMP", 800, 625, 0x10, 0x20, 0x30);
        // A story that waits at its first line, so a started game stays in its scene.
        folder.WriteText("SIN/main.sin", "#%%\nOnce upon a time\n");
        SetGameFolder(folder.Root());
        EXPECT_TRUE(dlg.OnCreate());
        // Firing timer 1 by hand ends the boot and loads onto the title.
        dlg.OnTimer(1);
    }
    ~TitleGame() { SetGameFolder("."); }
};

} // namespace

TEST(TitleMode, ShowsTheTitleAndAsksForItsMusic)
{
    TitleGame game;
    EXPECT_EQ(game.dlg.m_mode, Title);
    EXPECT_EQ(PixelAt(game.window, 400, 300), 0x102030u);
    EXPECT_EQ(game.dlg.m_audio.MidiFile(), "MUSIC\\open.mid");
    EXPECT_EQ(game.dlg.m_activePanel, nullptr);
    // The title already holds a fresh game state, whose kingdom value 0 starts at 1000.
    EXPECT_EQ(game.dlg.m_gameState.kingdomValues[0], 1000) << "a new game is ready";
}

TEST(TitleMode, ButtonsAreHitInsideTheirRectanglesOnly)
{
    struct Case {
        int x, y;
        bool starts;
    } cases[] = {{501, 312, false}, {502, 312, true}, {772, 353, true}, {773, 353, false}, {600, 354, false}};
    for (const Case& c : cases) {
        // A fresh title for every case, because a hit leaves the title.
        TitleGame game;
        game.dlg.OnLButtonDown(c.x, c.y);
        EXPECT_EQ(game.dlg.m_mode, c.starts ? Scene : Title) << c.x << "," << c.y;
        if (c.starts) {
            // A started game runs the main script as a new game (continue flag 0) with Title kept
            // below the scene.
            EXPECT_EQ(game.dlg.m_script, &game.dlg.m_mainScript);
            EXPECT_EQ(game.dlg.m_continueGame, 0);
            EXPECT_EQ(game.dlg.m_modeStack.back(), Title);
        }
    }
}

TEST(TitleMode, ExitButtonEndsTheGame)
{
    TitleGame game;
    // (600, 450) lies on the exit button.
    game.dlg.OnLButtonDown(600, 450);
    EXPECT_EQ(game.dlg.m_closing, 1);
    EXPECT_TRUE(game.window.Ended());
}

TEST(TitleMode, TheSaveSlotListLoadsClosesOrIgnores)
{
    TitleGame game;
    CGameDlg& dlg = game.dlg;
    // (600, 380) opens the save-slot list, which is command menu 8.
    dlg.OnLButtonDown(600, 380);
    ASSERT_EQ(dlg.m_activePanel, &dlg.m_commandMenus[8]);

    // Clicks land on the items under them; no move comes first.
    // Item 4 is a blank row that no click reaches: a click on no item does nothing.
    dlg.m_activePanel->highlighted = 4;
    dlg.OnLButtonDown(0, 0);
    EXPECT_EQ(dlg.m_activePanel, &dlg.m_commandMenus[8]) << "a click on no item does nothing";
    const auto [x5, y5] = PointOnItem(*dlg.m_activePanel, 5);
    dlg.OnLButtonDown(x5, y5);
    EXPECT_EQ(dlg.m_activePanel, nullptr) << "item 5 closes the list";

    dlg.OnLButtonDown(600, 380);
    dlg.OnRButtonDown(0, 0);
    EXPECT_EQ(dlg.m_activePanel, nullptr) << "the right button closes it too";

    // A slot without a loadable game keeps the list open and says so in a box.
    std::vector<std::pair<std::string, std::string>> boxes;
    // The sink is swapped here only for the slot clicks and put back before the asserts on boxes.
    MessageBoxSink oldSink = SetMessageBoxSink(
        [&boxes](const std::string& caption, const std::string& text) { boxes.emplace_back(caption, text); });
    dlg.OnLButtonDown(600, 380);
    // Three slot files in turn: none at all, one byte too short and zero-filled, then a full
    // encoded new game state.
    for (size_t size : {size_t(0), kSaveImageSize - 1, kSaveImageSize}) {
        if (size > 0) {
            const std::vector<uint8_t> newGame = EncodeSaveImage(GameState());
            const std::string loadable(newGame.begin(), newGame.end());
            game.folder.WriteText("SAVE/CVSAVE1.DAT", size == kSaveImageSize ? loadable : std::string(size, '\0'));
            // Drops what the file lookup has cached, so the new save file is seen.
            GameFiles().Invalidate();
        }
        const auto [x2, y2] = PointOnItem(*dlg.m_activePanel, 2);
        dlg.OnLButtonDown(x2, y2);
        // The two unloadable slots each leave the title and the list as they were.
        if (size != kSaveImageSize) {
            EXPECT_EQ(dlg.m_mode, Title) << size;
            EXPECT_EQ(dlg.m_activePanel, &dlg.m_commandMenus[8]) << size;
        }
    }
    SetMessageBoxSink(oldSink);
    // One box for the missing file and one for the short one; the full-size file loads without a
    // box.
    ASSERT_EQ(boxes.size(), 2u) << "missing, then too short";
    EXPECT_EQ(boxes[0].first, "確認");
    EXPECT_EQ(dlg.m_mode, Scene);
    // A loaded game continues (continue flag 1) on the main script in a scene.
    EXPECT_EQ(dlg.m_continueGame, 1);
    EXPECT_EQ(dlg.m_script, &dlg.m_mainScript);
}

namespace {

// Counts the worker's ticks on their way to the real mode handlers.
class CountingDlg : public CGameDlg {
public:
    using CGameDlg::CGameDlg;
    // Atomic because the worker thread adds ticks while the test thread reads them.
    std::atomic<int> ticks{0};

protected:
    // Counts each Tick event, then hands every event to the real handler unchanged.
    bool CallModeHandler(int x, int y, int event) override
    {
        if (event == Tick)
            ++ticks;
        return CGameDlg::CallModeHandler(x, y, event);
    }
};

} // namespace

TEST(WindowShutdown, TheWorkerThreadTicksUntilEscAndIsJoinedBeforeTheWindowGoes)
{
    // The window keeps a virtual clock, while the sound devices and the dialog use the system
    // clock, so the worker thread ticks in real time.
    VirtualClock windowClock;
    HeadlessWindow window(windowClock);
    SystemClock clock;
    HeadlessMusicDevice music(clock);
    HeadlessSoundPlayer sounds(clock);
    CountingDlg dlg(window, clock, music, sounds, 200);
    ASSERT_TRUE(dlg.OnCreate());
    dlg.OnTimer(1);  // loads and starts the worker
    // Waits at most 200 rounds of 10 ms, two seconds, for three ticks.
    for (int i = 0; i < 200 && dlg.ticks < 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(dlg.ticks, 3) << "the worker ticks the title";

    // Esc ends the window; OnDestroy then has to stop the worker.
    dlg.OnKeyDown(WindowMessages::kKeyEscape);
    EXPECT_TRUE(window.Ended());
    dlg.OnDestroy();  // joins the worker; must not wait on the lock it would need
    const int ticksAtDestroy = dlg.ticks;
    // 50 ms without a tick shows the worker has stopped, not just paused.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(dlg.ticks, ticksAtDestroy) << "no tick after the window is destroyed";
}

TEST(BootMode, LoadingFillsTheFixedSlotsAndPlacesTheWindows)
{
    TestGameFolder folder("bootslots");
    folder.WriteSolidBitmap("BMP/input_num.bmp", 200, 40, 1, 2, 3);
    folder.WriteSolidBitmap("BMP/brank.bmp", 660, 200, 4, 5, 6);
    folder.WriteSolidBitmap("BMP/fukidasi_l.bmp", 500, 180, 7, 8, 9);
    folder.WriteSolidBitmap("BMP/inp_num_window.bmp", 150, 90, 10, 11, 12);
    folder.WriteSolidBitmap("BMP/choice2.bmp", 120, 400, 13, 14, 15);
    SetGameFolder(folder.Root());
    Game game;
    CGameDlg& dlg = game.dlg;
    ASSERT_TRUE(dlg.OnCreate());
    // Firing timer 1 runs the loading that fills the slots checked below.
    dlg.OnTimer(1);

    struct Slot {
        int slot, width, height;
    } slots[] = {{12, 200, 40}, {34, 660, 200}, {70, 500, 180}, {107, 150, 90}, {16, 150, 90}, {108, 120, 400}};
    for (const Slot& s : slots) {
        EXPECT_EQ(dlg.m_display.Header(s.slot).width, s.width) << s.slot;
        EXPECT_EQ(dlg.m_display.Header(s.slot).height, s.height) << s.slot;
    }
    const CMessageWindow& lower = dlg.m_messageWindows[0];
    const CMessageWindow& upper = dlg.m_messageWindows[1];
    EXPECT_EQ(std::make_tuple(lower.slot, lower.x, lower.y, lower.faceX, lower.faceY, lower.textOffsetX, lower.textOffsetY),
              std::make_tuple(70, 20, 380, 540, 310, 10, 5));
    EXPECT_EQ(std::make_tuple(upper.slot, upper.x, upper.y, upper.faceX, upper.faceY, upper.textOffsetX, upper.textOffsetY),
              std::make_tuple(71, 260, 60, 20, 40, 35, 5));
    // Width and height come from slot 70's 500 by 180 bitmap.
    EXPECT_EQ(std::make_pair(lower.width, lower.height), std::make_pair(500, 180)) << "panels take their bitmap's size";
    EXPECT_EQ(dlg.m_characterPanel.slot, 108);
    EXPECT_EQ(dlg.m_commandMenus[13].slot, 98);
    EXPECT_EQ(dlg.m_battlePanels[0].slot, 72);
    EXPECT_EQ(dlg.m_equipmentPanels[5].slot, 104);
    EXPECT_EQ(dlg.m_troopBoard.gameState, &dlg.m_gameState);
    // Slot 0 of the script variables stays unbound, while 168 is bound.
    EXPECT_EQ(dlg.m_scriptVars[0], nullptr) << "slot 0 stays unbound";
    EXPECT_NE(dlg.m_scriptVars[168], nullptr);
    SetGameFolder(".");
}
