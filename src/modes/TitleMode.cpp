#include "modes/TitleMode.h"
#include "app/GameMode.h"
#include "modes/ModeContext.h"
#include "data/SaveSlots.h"
#include "platform/GameClock.h"
#include "platform/GameWindow.h"
#include "platform/MessageBox.h"
#include "platform/EngineTexts.h"

namespace {

// The three buttons are part of "TITLE.BMP": 271 x 42 each, one under the other.
constexpr int kButtonLeft = 502;
constexpr int kButtonTops[3] = {312, 373, 434};
constexpr int kButtonWidth = 271;
constexpr int kButtonHeight = 42;
constexpr int kSaveSlotMenu = 8;

} // namespace

Rect TitleButtonRect(int button)
{
    if (button < 1 || button > 3)
        return Rect{};
    const int top = kButtonTops[button - 1];
    return Rect{kButtonLeft, top, kButtonLeft + kButtonWidth, top + kButtonHeight};
}

int TitleButtonAt(int x, int y)
{
    for (int i = 1; i <= 3; ++i) {
        const Rect r = TitleButtonRect(i);
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return i;
    }
    return 0;
}

void TitleMode::Redraw()
{
    ModeContext& c = m_ctx;
    CopySlotToBack(0);
    if (c.m_activePanel)
        c.m_activePanel->Draw();
    c.Present();
}

bool TitleMode::Handle(int x, int y, int event)
{
    ModeContext& c = m_ctx;
    // Reseeded on every call, whatever the event.
    c.Random().Seed(static_cast<uint32_t>(c.Clock().Seconds()));

    if (event == Enter || event == Resume) {
        NewGame(c.m_gameState, c.m_gameEnd, c.m_mainScript);
        c.m_display.LoadBitmap(0, "BMP\\TITLE.BMP");
        c.m_display.ClearBackBuffer();
        c.m_audio.PlayMusic("MUSIC\\open.mid");
        c.m_activePanel = nullptr;
        Redraw();
        return false;
    }

    if (event == Cancel) {
        if (c.m_activePanel) {
            c.m_activePanel = nullptr;
            Redraw();
        }
        return false;
    }

    if (event != Click)
        return false;

    if (!c.m_activePanel) {
        switch (TitleButtonAt(x, y)) {
        case 1:
            c.m_continueGame = 0;
            c.m_script = &c.m_mainScript;
            c.m_audio.StopMusic();
            c.PushMode(Scene);
            c.SetNextEvent(Enter);
            return true;
        case 2:
            c.m_activePanel = &c.m_commandMenus[kSaveSlotMenu];
            Redraw();
            return false;
        case 3:
            c.m_audio.StopMusic();
            c.CloseGame();
            return false;
        default:
            return false;
        }
    }

    // The save-slot list: items 1 to 3 load a slot, 5 closes the list, 4 does nothing.
    const int n = c.m_activePanel->highlighted;
    if (n <= 0 || n == 4 || n > 5)
        return false;
    if (n == 5) {
        c.m_activePanel = nullptr;
        Redraw();
        return false;
    }
    // Mended: a slot without a loadable game (missing, unreadable, or refused for its size or
    // its values) used to start the story from the beginning as if it had loaded; the list now
    // stays open and says so, naming the file and the reason when there is a file.
    std::string problem;
    if (!LoadGame(c.m_gameState, n - 1, c.m_mainScript, &problem)) {
        ShowErrorBox(problem.empty() ? EngineText("このスロットにはセーブデータがありません。")
                                     : EngineText("スロット{1}を読み込めませんでした。", {std::to_string(n)}) + "\n" + problem);
        return false;
    }
    c.m_script = &c.m_mainScript;
    c.m_audio.StopMusic();
    c.m_continueGame = 1;
    c.PushMode(Scene);
    c.SetNextEvent(Enter);
    return true;
}
