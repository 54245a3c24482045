/*
 * Drives CGameDlg's mode machine through a subclass that records every mode-handler call as (mode,
 * x, y, event) and lets each test script the handler's answer. Each test builds a Fixture and sets
 * m_mode and any active panel or overlay. It then feeds input through the dialog's entry points,
 * WorkerTick or Dispatch, and compares the recorded calls with what it expects. The tests cover
 * the resume stack, handlers that repeat or replace their event, and how mouse, key, timer and
 * worker input become events. They also cover the Ctrl skip, hover and click highlighting in list
 * panels, and overlays that take input or draw over the presented frame.
 */
#include <gtest/gtest.h>

#include <SDL_surface.h>

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include "app/GameDlg.h"
#include "gfx/ListPanel.h"
#include "overlay/Overlay.h"
#include "platform/headless/HeadlessMusicDevice.h"
#include "platform/headless/HeadlessSoundPlayer.h"
#include "platform/headless/HeadlessWindow.h"

namespace {

using Call = std::tuple<int, int, int, int>;  // mode, x, y, event

// A window object whose mode handlers are the test's.
class ScriptedDlg : public CGameDlg {
public:
    using CGameDlg::CGameDlg;

    // While this is empty, every call answers false, so Dispatch makes one call per event.
    std::function<bool(ScriptedDlg&, int x, int y, int event)> handler;
    // Filled in call order; m_mode is read at the moment of each call, so a mode change made
    // before the call, or by the handler, shows in the entry after it.
    std::vector<Call> calls;

protected:
    // Dispatch calls this once per handler round; the call is recorded before the handler runs, so
    // an entry shows the mode the call was made in even if the handler changes it.
    bool CallModeHandler(int x, int y, int event) override
    {
        calls.emplace_back(m_mode, x, y, event);
        return handler ? handler(*this, x, y, event) : false;
    }
};

// The dialog is built from the four members above it, so it must stay declared after them.
struct Fixture {
    VirtualClock clock;
    HeadlessWindow window{clock};
    HeadlessMusicDevice music{clock};
    HeadlessSoundPlayer sounds{clock};
    ScriptedDlg dlg{window, clock, music, sounds};
};

// Items are 10-pixel-wide columns from x = 0; HitTest answers 1-based, 0 outside.
class StripPanel : public CListPanel {
public:
    // Each entry is '+' or '-' with the 0-based index the dialog passed, so lighting item 1 logs
    // ('+', 0).
    std::vector<std::pair<char, int>> log;
    // Example: (15, 5) lies in the second column, and 15 / 10 + 1 = 2; any y outside 0..9 or x
    // outside 0..29 gives 0.
    int HitTest(int px, int py) override { return (py >= 0 && py < 10 && px >= 0 && px < 30) ? px / 10 + 1 : 0; }
    void Highlight(int i) override { log.emplace_back('+', i); }
    void Unhighlight(int i) override { log.emplace_back('-', i); }
};

} // namespace

// PushMode stacks the current mode. Resume restores it before the handler runs, which is why both
// recorded calls carry Title. A second Resume with nothing stacked leaves the mode alone but still
// reaches the handler.
TEST(ModeMachine, ResumePopsTheStackAndAnEmptyStackKeepsTheMode)
{
    Fixture f;
    f.dlg.m_mode = Title;
    f.dlg.PushMode(Scene);
    EXPECT_EQ(f.dlg.m_mode, Scene);
    EXPECT_EQ(f.dlg.m_modeStack, std::vector<int>{Title});

    f.dlg.Dispatch(5, 6, Resume);
    EXPECT_EQ(f.dlg.m_mode, Title);
    EXPECT_TRUE(f.dlg.m_modeStack.empty());
    f.dlg.Dispatch(7, 8, Resume);
    EXPECT_EQ(f.dlg.m_mode, Title);
    EXPECT_EQ(f.dlg.calls, (std::vector<Call>{{Title, 5, 6, Resume}, {Title, 7, 8, Resume}}));
}

TEST(ModeMachine, AHandlerThatAsksAgainIsCalledAtOnceWithItsEvent)
{
    Fixture f;
    f.dlg.m_mode = Title;
    f.dlg.handler = [](ScriptedDlg& d, int, int, int event) {
        if (d.m_mode == Title && event == Click) {
            d.PushMode(Scene);
            d.SetNextEvent(Enter);
            return true;
        }
        if (d.m_mode == Scene && event == Enter) {
            d.SetNextEvent(Resume);
            return true;
        }
        return false;
    };
    // Set by hand so the test can see the handler's request clear it, as a Ctrl press would have
    // set it.
    f.dlg.m_skip = 1;
    // Trace: Title+Click pushes Scene and asks for Enter; Scene+Enter asks for Resume; the Resume
    // pops back to Title, whose handler answers false and ends the loop. The coordinates stay 1, 2
    // throughout.
    f.dlg.Dispatch(1, 2, Click);
    EXPECT_EQ(f.dlg.calls,
              (std::vector<Call>{{Title, 1, 2, Click}, {Scene, 1, 2, Enter}, {Title, 1, 2, Resume}}));
    EXPECT_EQ(f.dlg.m_mode, Title);
    EXPECT_EQ(f.dlg.m_skip, 0) << "asking again clears the skip flag";
}

TEST(ModeMachine, AHandlerThatKeepsItsEventGetsTheSameEventAgain)
{
    Fixture f;
    f.dlg.m_mode = Scene;
    int rounds = 0;
    // Answers true, true, false; returning true without SetNextEvent repeats the same event, so
    // exactly three calls are made.
    f.dlg.handler = [&](ScriptedDlg&, int, int, int) { return ++rounds < 3; };
    f.dlg.Dispatch(0, 0, Tick);
    EXPECT_EQ(f.dlg.calls, (std::vector<Call>(3, Call{Scene, 0, 0, Tick})));
}

TEST(ModeMachine, ModeOutsideTheTableCallsNothing)
{
    Fixture f;
    // Neither 9 nor -1 has a handler, so CallModeHandler is never reached.
    f.dlg.m_mode = 9;
    f.dlg.Dispatch(0, 0, Click);
    f.dlg.m_mode = -1;
    f.dlg.Dispatch(0, 0, Click);
    EXPECT_TRUE(f.dlg.calls.empty());
}

TEST(ModeMachine, InputBecomesEvents)
{
    Fixture f;
    f.dlg.m_mode = Title;
    // Only stores the position: the later Enter and timer both use it, while the button handlers
    // use their own coordinates.
    f.dlg.OnMouseMove(40, 50);
    f.dlg.OnLButtonDown(10, 20);
    f.dlg.OnRButtonDown(11, 21);
    f.dlg.OnKeyDown(WindowMessages::kKeyEnter);  // a click where the mouse last was
    f.dlg.OnTimer(1);
    f.dlg.OnKeyDown(65);  // other keys do nothing
    EXPECT_EQ(f.dlg.calls, (std::vector<Call>{{Title, 10, 20, Click},
                                              {Title, 11, 21, Cancel},
                                              {Title, 40, 50, Click},
                                              {Title, 40, 50, Timer}}));
    // Esc closes the dialog directly: it sets m_closing and ends the window with result 0, with no
    // dispatch.
    f.dlg.OnKeyDown(WindowMessages::kKeyEscape);
    EXPECT_EQ(f.dlg.m_closing, 1);
    EXPECT_TRUE(f.window.Ended());
    EXPECT_EQ(f.window.EndResult(), 0);
    EXPECT_EQ(f.dlg.calls.size(), 4u) << "Esc reaches no mode";
}

TEST(ModeMachine, WorkerTicksAreClicksWhileCtrlIsHeldExceptInTheStaffRoll)
{
    Fixture f;
    f.dlg.m_mode = Scene;
    f.dlg.OnMouseMove(3, 4);
    // Without Ctrl the worker sends Tick at the last mouse position, (3, 4).
    f.dlg.WorkerTick();
    f.dlg.OnKeyDown(WindowMessages::kKeyControl);
    f.dlg.WorkerTick();
    f.dlg.WorkerTick();
    // In StaffRoll the held Ctrl is ignored and a Tick goes out.
    f.dlg.m_mode = StaffRoll;
    f.dlg.WorkerTick();
    f.dlg.m_mode = Scene;
    // Releasing Ctrl turns worker ticks back into Ticks.
    f.dlg.OnKeyUp(WindowMessages::kKeyControl);
    f.dlg.WorkerTick();
    EXPECT_EQ(f.dlg.calls, (std::vector<Call>{{Scene, 3, 4, Tick},
                                              {Scene, 3, 4, Click},
                                              {Scene, 3, 4, Click},
                                              {StaffRoll, 3, 4, Tick},
                                              {Scene, 3, 4, Tick}}));
}

// Ctrl-down sets the skip, which turns worker ticks into Clicks until a handler asks again. Asking
// again clears it even while Ctrl stays down. No mouse move is made, so every call is at (0, 0).
TEST(ModeMachine, SkipLastsUntilAHandlerAsksAgainThenNeedsAnotherCtrlDown)
{
    Fixture f;
    f.dlg.m_mode = Scene;
    f.dlg.handler = [](ScriptedDlg& d, int, int, int event) {
        if (event != Click)
            return false;
        d.SetNextEvent(Tick);
        return true;
    };
    f.dlg.OnKeyDown(WindowMessages::kKeyControl);
    f.dlg.WorkerTick();  // Click, asks again: skip cleared, then Tick
    f.dlg.WorkerTick();  // Tick
    f.dlg.OnKeyDown(WindowMessages::kKeyControl);  // key repeat sets it again
    f.dlg.WorkerTick();
    EXPECT_EQ(f.dlg.calls, (std::vector<Call>{{Scene, 0, 0, Click},
                                              {Scene, 0, 0, Tick},
                                              {Scene, 0, 0, Tick},
                                              {Scene, 0, 0, Click},
                                              {Scene, 0, 0, Tick}}));
}

// With m_closing set, WorkerTick stops before any dispatch.
TEST(ModeMachine, WorkerDispatchesNothingOnceClosing)
{
    Fixture f;
    f.dlg.m_mode = Scene;
    f.dlg.m_closing = 1;
    f.dlg.WorkerTick();
    EXPECT_TRUE(f.dlg.calls.empty());
}

TEST(ModeMachine, HoverMovesTheHighlightAndPresentsOnlyOnChange)
{
    Fixture f;
    // Gives the dialog a display to present through, so PresentCount can count hover repaints.
    ASSERT_TRUE(f.dlg.m_display.Create(&f.window, 800, 625, 250, false));
    StripPanel panel;
    f.dlg.m_activePanel = &panel;

    f.dlg.OnMouseMove(5, 5);    // onto item 1
    f.dlg.OnMouseMove(7, 5);    // same item
    f.dlg.OnMouseMove(15, 5);   // item 2
    f.dlg.OnMouseMove(15, 50);  // off every item
    EXPECT_EQ(panel.log, (std::vector<std::pair<char, int>>{{'+', 0}, {'-', 0}, {'+', 1}, {'-', 1}}));
    // 0 means no item is lit, matching HitTest's 0 for no item.
    EXPECT_EQ(panel.highlighted, 0);
    // Three changes give three presents: item 1 lit, then item 2, then none. The move within item
    // 1 changes nothing and presents nothing.
    EXPECT_EQ(f.window.PresentCount(), 3);

    // With windows hidden the hover step is skipped, but the position is still kept for Enter and
    // worker ticks.
    f.dlg.m_windowsHidden = 1;
    f.dlg.OnMouseMove(25, 5);
    EXPECT_EQ(panel.highlighted, 0) << "hidden windows keep their highlight";
    EXPECT_EQ(f.dlg.m_mouseX, 25) << "the position is stored all the same";
    EXPECT_EQ(f.window.PresentCount(), 3);
    EXPECT_TRUE(f.dlg.calls.empty()) << "moving the mouse dispatches nothing";
}

TEST(ModeMachine, AClickActsOnTheItemUnderAPointerThatDidNotMove)
{
    // The game's own panels of each kind, where their Reset (or Open) puts them.
    struct Case {
        const char* what;
        std::function<CListPanel&(CGameDlg&)> panel;
        bool openedByRightClick;  // the party screen's OK/Cancel window
    };
    const Case cases[] = {
        {"framed list", [](CGameDlg& d) -> CListPanel& {
             d.m_choicePanel.Open(0, 140, 28, 100, 60, "one");
             d.m_choicePanel.AddLine("two");
             return d.m_choicePanel;
         }, false},
        {"command menu", [](CGameDlg& d) -> CListPanel& { return d.m_commandMenus[3]; }, false},
        {"shop kinds", [](CGameDlg& d) -> CListPanel& { return d.m_shopKindPanel; }, false},
        {"battle commands", [](CGameDlg& d) -> CListPanel& { return d.m_battlePanels[0]; }, false},
        {"OK/Cancel", [](CGameDlg& d) -> CListPanel& { return d.m_okCancelPanel; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.dlg.m_mode = Title;
        CListPanel& panel = c.panel(f.dlg);
        int x = -1, y = -1;
        // Scans the 800 x 625 window row by row for the first pixel on item 2, so the test needs
        // no knowledge of each panel's layout.
        for (int py = 0; py < 625 && x < 0; ++py)
            for (int px = 0; px < 800 && x < 0; ++px)
                if (panel.HitTest(px, py) == 2)
                    x = px, y = py;
        // Fails the case if no pixel in the window hits item 2.
        ASSERT_GE(x, 0);
        std::vector<int> seen;  // the highlighted item at each click the mode receives
        // The first event only opens the panel; each later Click records the item the dialog lit
        // before dispatching it.
        f.dlg.handler = [&](ScriptedDlg& d, int, int, int event) {
            if (!d.m_activePanel) {
                d.m_activePanel = &panel;  // a click (or a right click) opens the panel here
            } else if (event == Click) {
                seen.push_back(d.m_activePanel->highlighted);
            }
            return false;
        };

        // The panel opens under the pointer and lights the item there at once...
        if (c.openedByRightClick)
            f.dlg.OnRButtonDown(x, y);
        else
            f.dlg.OnLButtonDown(x, y);
        EXPECT_EQ(panel.highlighted, 2) << "lit as it opens";
        // ...and a click on the spot acts on it even when the highlight went stale.
        panel.highlighted = 0;
        // A real click re-runs the hit test at its own position before dispatch, so the cleared
        // highlight comes back as 2.
        f.dlg.OnLButtonDown(x, y);
        // Enter clicks where the pointer last moved to.
        panel.highlighted = 0;
        // Enter uses the last OnMouseMove position, and none has been made yet, so no item is
        // under it and 0 is recorded.
        f.dlg.OnKeyDown(WindowMessages::kKeyEnter);
        EXPECT_EQ(seen, (std::vector<int>{2, 0})) << "Enter acts at the last move's place, none yet";
        f.dlg.OnMouseMove(x, y);
        panel.highlighted = 0;
        f.dlg.OnKeyDown(WindowMessages::kKeyEnter);
        EXPECT_EQ(seen, (std::vector<int>{2, 0, 2}));
    }
}

TEST(ModeMachine, APanelThatStaysKeepsTheHighlightItsModeCleared)
{
    Fixture f;
    StripPanel panel;
    f.dlg.m_mode = Title;
    f.dlg.m_activePanel = &panel;
    std::vector<int> seen;
    f.dlg.handler = [&](ScriptedDlg& d, int, int, int event) {
        if (event == Click) {
            seen.push_back(d.m_activePanel->highlighted);
            d.m_activePanel->highlighted = 0;  // chosen: unlit, as the battle does
        }
        return false;
    };
    // The click lights item 2 for the handler, which then clears it.
    f.dlg.OnLButtonDown(15, 5);
    // The worker's Tick does not re-run the hit test, so the cleared highlight stays cleared.
    f.dlg.WorkerTick();
    EXPECT_EQ(panel.highlighted, 0) << "no tick lights it again";
    f.dlg.OnKeyDown(WindowMessages::kKeyControl);
    f.dlg.WorkerTick();  // a fast-forward click
    EXPECT_EQ(seen, (std::vector<int>{2, 0})) << "Ctrl does not choose it again";
}

TEST(ModeMachine, HiddenSceneWindowsKeepTheirHighlightUnderAClick)
{
    Fixture f;
    StripPanel panel;
    f.dlg.m_mode = Title;
    f.dlg.m_activePanel = &panel;
    f.dlg.m_windowsHidden = 1;
    // With windows hidden a click skips the hit test, so neither the highlight nor the log
    // changes.
    f.dlg.OnLButtonDown(15, 5);
    EXPECT_EQ(panel.highlighted, 0);
    EXPECT_TRUE(panel.log.empty());
}

namespace {

// A square overlay that records what reached it; modal or not, closable.
class SquareOverlay : public Overlay {
public:
    // The modal flag decides whether the game still gets input while this overlay is open, as the
    // two overlay tests show.
    explicit SquareOverlay(bool modal) : m_modal(modal) {}
    bool IsOpen() const override { return open; }
    bool IsModal() const override { return m_modal; }
    bool OnClick(int x, int y) override
    {
        clicks.emplace_back(x, y);
        return Overlay::OnClick(x, y);
    }
    bool OnKeyDown(int key) override
    {
        // Closing on Esc makes IsOpen report false, which lets the stack drop this overlay.
        if (key == WindowMessages::kKeyEscape)
            open = false;
        return Overlay::OnKeyDown(key);
    }
    void Draw(SDL_Surface* frame) override
    {
        // Marks only the first pixel, so a test can tell which surface the overlay was drawn onto.
        static_cast<uint32_t*>(frame->pixels)[0] = 0x00123456;
    }
    bool open = true;
    std::vector<std::pair<int, int>> clicks;

private:
    bool m_modal;
};

} // namespace

TEST(ModeMachine, AModalOverlayTakesInputAndHoldsTheGameUntilItCloses)
{
    Fixture f;
    // The dialog is fully created before an overlay is pushed; whatever OnCreate dispatches itself
    // is cleared so only the input below is compared.
    ASSERT_TRUE(f.dlg.OnCreate());
    f.dlg.m_mode = Title;
    f.dlg.calls.clear();
    // Push takes ownership and returns the overlay it now holds, which the test keeps in order to
    // read its clicks.
    auto* overlay = static_cast<SquareOverlay*>(f.dlg.Overlays().Push(std::make_unique<SquareOverlay>(true)));

    // While the modal overlay is open, the click goes to it, the worker tick dispatches nothing
    // and Enter reaches no mode.
    f.dlg.OnLButtonDown(3, 4);
    f.dlg.WorkerTick();
    f.dlg.OnKeyDown(WindowMessages::kKeyEnter);
    EXPECT_TRUE(f.dlg.calls.empty());
    EXPECT_EQ(overlay->clicks, (std::vector<std::pair<int, int>>{{3, 4}}));

    f.dlg.OnKeyDown(WindowMessages::kKeyEscape);  // the overlay closes itself on Esc
    EXPECT_TRUE(f.dlg.Overlays().Empty());
    // Once the overlay is gone, input reaches the mode again; the tick goes out at (0, 0) because
    // no mouse move was made.
    f.dlg.OnLButtonDown(7, 8);
    f.dlg.WorkerTick();
    EXPECT_EQ(f.dlg.calls, (std::vector<Call>{{Title, 7, 8, Click}, {Title, 0, 0, Tick}}));
}

TEST(ModeMachine, OverlaysDrawOnTheShownFrameNeverOnTheBackBuffer)
{
    Fixture f;
    ASSERT_TRUE(f.dlg.OnCreate());
    // Filling the slot, clearing the back buffer and presenting gives the shown frame a known
    // state to compare with at the end.
    f.dlg.m_display.FillSlot(0, 0);
    f.dlg.m_display.ClearBackBuffer();
    f.dlg.Present();
    const std::vector<uint32_t> before = f.window.Frame();

    // A mark that is not modal draws but lets input through to the game.
    auto* mark = static_cast<SquareOverlay*>(f.dlg.Overlays().Push(std::make_unique<SquareOverlay>(false)));
    // Refreshing draws open overlays onto the presented frame only; the back buffer keeps its own
    // first pixel.
    f.dlg.RefreshOverlays();
    EXPECT_EQ(f.window.Frame()[0] & 0xFFFFFF, 0x123456u);
    EXPECT_NE(static_cast<uint32_t*>(f.dlg.m_display.BackBuffer()->pixels)[0] & 0xFFFFFF, 0x123456u);
    f.dlg.calls.clear();
    f.dlg.OnLButtonDown(1, 2);
    // An overlay that is not modal still lets the click through as one mode call.
    EXPECT_EQ(f.dlg.calls.size(), 1u);

    mark->open = false;
    // With the overlay closed, the refresh redraws the frame without it, giving back exactly the
    // pixels presented before.
    f.dlg.RefreshOverlays();
    EXPECT_EQ(f.window.Frame(), before);
}
