/*
 * Drives a CGameDlg subclass over headless window, music and sound devices on a virtual clock to
 * check how ShowErrorBox messages appear. Each message opens as an overlay drawn into the window's
 * frame but not the back buffer. While open, it keeps clicks and ticks from the mode until OK,
 * Enter, Esc or a right click closes it. Messages queue one behind another, and ones posted from
 * another thread open only at the next WorkerTick. Further tests check that an earlier message-box
 * sink still receives every text and is put back, and that QuestionOverlay answers once from its
 * buttons, keys and pointer position.
 */
#include <gtest/gtest.h>

#include <SDL_surface.h>

#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <tuple>
#include <vector>

#include "TestGameFolder.h"
#include "app/GameDlg.h"
#include "overlay/MessageOverlay.h"
#include "overlay/QuestionOverlay.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "platform/headless/HeadlessMusicDevice.h"
#include "platform/headless/HeadlessSoundPlayer.h"
#include "platform/headless/HeadlessWindow.h"

namespace {

// Green ink filling the left half of each 20-pixel tile in the frame sheet, looked for round the
// open message.
constexpr uint32_t kSheetInk = 0x00C000;

// A window object whose only mode shows a message on a click at (1, 1) and counts the rest.
class MessagingDlg : public CGameDlg {
public:
    using CGameDlg::CGameDlg;
    // Every call that reached the mode handler, so a test can count what got past an open message.
    std::vector<std::tuple<int, int, int>> calls;  // x, y, event

protected:
    bool CallModeHandler(int x, int y, int event) override
    {
        calls.emplace_back(x, y, event);
        // Only a click at (1, 1) opens the message; any other event is just recorded.
        if (event == Click && x == 1 && y == 1)
            ShowErrorBox("このスロットにはセーブデータがありません。");
        return false;
    }
};

// A game folder whose frame sheet has tiles half ink (left) and half key blue (right), so the
// frame's tiles and their transparency show in the picture.
struct Game {
    TestGameFolder folder{"inframe"};
    VirtualClock clock;
    HeadlessWindow window{clock};
    HeadlessMusicDevice music{clock};
    HeadlessSoundPlayer sounds{clock};
    std::optional<MessagingDlg> dlg;

    Game()
    {
        // A 60 by 60 sheet of 24-bit pixels: x % 20 < 10 gives ink on columns 0 to 9 of each tile
        // and key blue 0x0000FF on columns 10 to 19.
        folder.WriteText("BMP/FLM.BMP", MakeBmp(60, 60, 24, {}, [](int x, int) {
                             return x % 20 < 10 ? kSheetInk : 0x0000FFu;
                         }));
        // The game folder is set before the dialog is made, so files it looks up, such as the
        // frame sheet, come from this folder.
        SetGameFolder(folder.Root());
        dlg.emplace(window, clock, music, sounds);
        // Worker ticks happen only when a test calls WorkerTick, which the queueing test relies
        // on.
        dlg->UseManualWorker();
        EXPECT_TRUE(dlg->OnCreate());
        dlg->m_mode = Title;
        // A known grey frame is presented before any message, and the calls from set-up are
        // cleared so that counts start at zero.
        SDL_FillRect(dlg->m_display.BackBuffer(), nullptr, 0x303030);
        dlg->Present();
        dlg->calls.clear();
    }

    // The frame is 800 pixels wide, stored row by row.
    uint32_t Pixel(int x, int y) const { return window.Frame()[size_t(y) * 800 + x] & 0xFFFFFF; }
};

const std::string kEmptySlot = "このスロットにはセーブデータがありません。";

Rect OkButtonOf(const std::string& text)
{
    // An overlay built with the same text at (-1, -1) gives the OK button's rectangle; the tests
    // click inside it to close the dialog's own message.
    return MessageOverlay(text, -1, -1).ButtonRect(0);
}

} // namespace

TEST(InFrameMessage, DrawsOverTheFrameHoldsTheGameAndGivesTheFrameBackOnOk)
{
    Game g;
    const std::vector<uint32_t> before = g.window.Frame();

    g.dlg->OnLButtonDown(1, 1);
    ASSERT_EQ(g.dlg->calls.size(), 1u);
    const std::vector<uint32_t> during = g.window.Frame();
    ASSERT_NE(during, before) << "the message shows in the frame at once";
    const Rect ok = OkButtonOf(kEmptySlot);
    // A white box with the sheet's tiles round it, the key blue left out.
    EXPECT_EQ(g.Pixel(400, ok.top - 30), 0xFFFFFFu);
    bool sheetInk = false, keyBlue = false;
    // Row 312 runs through the frame round the box: the sheet's ink must appear there, and its key
    // blue must be drawn as transparent.
    for (int x = 0; x < 800; ++x) {
        sheetInk = sheetInk || g.Pixel(x, 312) == kSheetInk;
        keyBlue = keyBlue || g.Pixel(x, 312) == 0x0000FF;
    }
    EXPECT_TRUE(sheetInk);
    EXPECT_FALSE(keyBlue);
    // The message is drawn only into the window's frame; the mode's back buffer keeps its grey.
    EXPECT_EQ(static_cast<uint32_t*>(g.dlg->m_display.BackBuffer()->pixels)[312 * 800 + 400] & 0xFFFFFF, 0x303030u)
        << "the back buffer stays the mode's";

    // Other clicks and ticks do not reach the game; the window still repaints.
    g.dlg->OnLButtonDown(5, 5);
    g.dlg->WorkerTick();
    g.dlg->OnPaint();
    EXPECT_EQ(g.dlg->calls.size(), 1u);
    // A repaint while the message is open redraws it exactly as before.
    EXPECT_EQ(g.window.Frame(), during);

    // OK under a pointer that never moved there closes it, and the frame is as before.
    g.dlg->OnLButtonDown(ok.left + 5, ok.top + 5);
    // Closing restores the frame exactly from the untouched back buffer.
    EXPECT_EQ(g.window.Frame(), before);
    EXPECT_TRUE(g.dlg->Overlays().Empty());
    g.dlg->OnLButtonDown(7, 7);
    EXPECT_EQ(g.dlg->calls.size(), 2u) << "the game has its clicks back";
}

TEST(InFrameMessage, EnterEscAndRightClickCloseItWithoutReachingTheGame)
{
    Game g;
    g.dlg->OnLButtonDown(1, 1);
    g.dlg->OnKeyDown(WindowMessages::kKeyEscape);
    EXPECT_TRUE(g.dlg->Overlays().Empty()) << "Esc closes the message";
    EXPECT_FALSE(g.dlg->IsClosing()) << "and does not quit the game behind it";

    Game r;
    r.dlg->OnLButtonDown(1, 1);
    r.dlg->OnRButtonDown(1, 1);
    EXPECT_TRUE(r.dlg->Overlays().Empty()) << "a right click closes the message";
    EXPECT_EQ(r.dlg->calls.size(), 1u) << "that right click was the message's";

    Game h;
    h.dlg->OnLButtonDown(1, 1);
    h.dlg->OnKeyDown(WindowMessages::kKeyEnter);
    EXPECT_TRUE(h.dlg->Overlays().Empty());
    EXPECT_EQ(h.dlg->calls.size(), 1u) << "that Enter was the message's, not a click";
    EXPECT_FALSE(h.dlg->IsClosing());
}

TEST(InFrameMessage, MessagesQueueAndOnesFromAnotherThreadOpenOnTheGameThread)
{
    Game g;
    // Both messages are posted from another thread and only queued there.
    std::thread worker([] {
        ShowErrorBox("first");
        ShowErrorBox("second");
    });
    worker.join();
    EXPECT_TRUE(g.dlg->Overlays().Empty()) << "nothing is drawn from the other thread";
    g.dlg->WorkerTick();
    ASSERT_FALSE(g.dlg->Overlays().Empty());
    const std::vector<uint32_t> first = g.window.Frame();

    g.dlg->OnKeyDown(WindowMessages::kKeyEnter);
    ASSERT_FALSE(g.dlg->Overlays().Empty()) << "the second waits behind the first";
    // After Enter closes the first message, the second is drawn and the frame changes.
    EXPECT_NE(g.window.Frame(), first);
    g.dlg->OnKeyDown(WindowMessages::kKeyEnter);
    EXPECT_TRUE(g.dlg->Overlays().Empty());
    g.dlg->WorkerTick();
    // The earlier tick opened the queued messages instead of reaching the mode, so this last tick
    // is the only call counted.
    EXPECT_EQ(g.dlg->calls.size(), 1u) << "the game ticks again";
}

TEST(InFrameMessage, ThePreviousSinkStillHearsAndIsPutBack)
{
    std::vector<std::string> heard;
    // A recording sink replaces the current one, and the previous sink is kept so it can be
    // restored at the end.
    MessageBoxSink old = SetMessageBoxSink([&heard](const std::string&, const std::string& text) { heard.push_back(text); });
    {
        // While the dialog exists the message opens in the frame, yet the recording sink still
        // receives its text. After the dialog goes, "after" must reach the recording sink too.
        Game g;
        g.dlg->OnLButtonDown(1, 1);
        EXPECT_FALSE(g.dlg->Overlays().Empty());
    }
    ShowErrorBox("after");
    SetMessageBoxSink(old);
    EXPECT_EQ(heard, (std::vector<std::string>{kEmptySlot, "after"}));
}

TEST(QuestionOverlay, AnswersOnceFromButtonsAndKeys)
{
    TestGameFolder folder("question");
    SetGameFolder(folder.Root());
    const std::string question = "ゲームを終了しますか？";
    // The button rectangles come from throwaway overlays that have no answer callback.
    const Rect yes = QuestionOverlay(question, nullptr).ButtonRect(QuestionOverlay::kYes);
    const Rect no = QuestionOverlay(question, nullptr).ButtonRect(QuestionOverlay::kNo);
    enum Input { ClickAt, RightClick, Key };
    struct Case {
        const char* what;
        Input input;
        int a, b;
        std::optional<bool> answer;
    };
    const Case cases[] = {
        {"click on Yes", ClickAt, yes.left + 3, yes.top + 3, true},
        {"click on No", ClickAt, no.right - 3, no.bottom - 3, false},
        {"click beside the buttons", ClickAt, yes.left - 40, yes.top + 3, std::nullopt},
        {"right click", RightClick, 10, 10, false},
        {"Enter with the pointer on no button", Key, WindowMessages::kKeyEnter, 0, std::nullopt},
        {"Esc", Key, WindowMessages::kKeyEscape, 0, false},
        {"another key", Key, WindowMessages::kKeyF1, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        std::vector<bool> answers;
        QuestionOverlay q(question, [&answers](bool a) { answers.push_back(a); });
        // A question reports every input as used, whether or not that input answers it.
        bool used = c.input == ClickAt ? q.OnClick(c.a, c.b) : c.input == RightClick ? q.OnCancel(c.a, c.b) : q.OnKeyDown(c.a);
        EXPECT_TRUE(used) << c.what << ": a question takes all input";
        // The overlay stays open exactly when the case expects no answer.
        EXPECT_EQ(q.IsOpen(), !c.answer.has_value()) << c.what;
        if (c.answer)
            EXPECT_EQ(answers, std::vector<bool>{*c.answer}) << c.what;
        else
            EXPECT_TRUE(answers.empty()) << c.what;
        // An extra Enter must not add a second answer. For cases left open, the pointer is on no
        // button, so Enter answers nothing.
        q.OnKeyDown(WindowMessages::kKeyEnter);
        EXPECT_LE(answers.size(), 1u) << c.what << ": answered once";
    }
}

TEST(QuestionOverlay, LightsTheButtonUnderThePointerAsItOpens)
{
    TestGameFolder folder("question-hover");
    SetGameFolder(folder.Root());
    const Rect no = QuestionOverlay("?", nullptr).ButtonRect(QuestionOverlay::kNo);
    // A pointer position given to the constructor lights the button at once; without one, nothing
    // is lit (-1) until the pointer moves.
    EXPECT_EQ(QuestionOverlay("?", nullptr, no.left + 1, no.top + 1).Highlighted(), QuestionOverlay::kNo);
    QuestionOverlay q("?", nullptr);
    EXPECT_EQ(q.Highlighted(), -1);
    q.OnMouseMove(no.left + 1, no.top + 1);
    EXPECT_EQ(q.Highlighted(), QuestionOverlay::kNo);
}

TEST(QuestionOverlay, EnterAnswersWithTheButtonUnderThePointer)
{
    TestGameFolder folder("question-enter");
    SetGameFolder(folder.Root());
    for (int button : {QuestionOverlay::kYes, QuestionOverlay::kNo}) {
        const Rect r = QuestionOverlay("?", nullptr).ButtonRect(button);
        std::vector<bool> answers;
        // The pointer is placed inside each button, and Enter answers true for Yes and false for
        // No.
        QuestionOverlay q("?", [&answers](bool a) { answers.push_back(a); }, r.left + 2, r.top + 2);
        q.OnKeyDown(WindowMessages::kKeyEnter);
        EXPECT_EQ(answers, std::vector<bool>{button == QuestionOverlay::kYes}) << button;
    }
}
