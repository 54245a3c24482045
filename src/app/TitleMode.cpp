/*
 * Runs the title screen. Enter or Resume resets the game and draws the title picture with its
 * music. A click on a button starts a new game, opens the save-slot panel or ends the dialog.
 * While the panel is open, a click is judged by its highlighted item. The function returns true
 * only after it has pushed Scene mode and queued Enter.
 */
#include <cstdlib>
#include <ctime>

#include "app/GameDlg.h"
#include "data/SaveSlots.h"
#include "platform/GameClock.h"
#include "platform/GameWindow.h"

namespace {

// The three buttons are part of "TITLE.BMP": 271 x 42 each, one under the other.
constexpr int kButtonLeft = 502;
constexpr int kButtonTops[3] = {312, 373, 434};
constexpr int kButtonWidth = 271;
constexpr int kButtonHeight = 42;
constexpr int kSaveSlotMenu = 8;

// 1 new game, 2 load, 3 exit; 0 for no button.
int TitleButtonAt(int x, int y)
{
    // Example: (510, 380) lies in the second band (373 to 414) and within 502 to 772, so it
    // returns 2, which is load.
    for (int i = 0; i < 3; ++i)
        if (x >= kButtonLeft && x < kButtonLeft + kButtonWidth && y >= kButtonTops[i] &&
            y < kButtonTops[i] + kButtonHeight)
            return i + 1;
    return 0;
}

} // namespace

void CGameDlg::RedrawTitle()
{
    // Bitmap 0 holds TITLE.BMP, which Enter and Resume load, so the redraw covers the whole
    // picture.
    const BitmapHeader& title = m_display.Header(0);
    Rect all{0, 0, title.width, title.height};
    m_display.CopyToBackBuffer(0, 0, all, 0);
    if (m_activePanel)
        m_activePanel->Draw();
    Present();
}

bool CGameDlg::TitleMode(int x, int y, int event)
{
    // Reseeded on every call, whatever the event.
    std::srand(static_cast<unsigned>(m_clock.Seconds()));

    if (event == Enter || event == Resume) {
        NewGame(m_gameState, m_gameEnd, m_mainScript);
        m_display.LoadBitmap(0, "BMP\\TITLE.BMP");
        m_display.ClearBackBuffer();
        m_audio.PlayMusic("MUSIC\\open.mid");
        m_activePanel = nullptr;
        RedrawTitle();
        return false;
    }

    if (event == Cancel) {
        if (m_activePanel) {
            m_activePanel = nullptr;
            RedrawTitle();
        }
        return false;
    }

    if (event != Click)
        return false;

    // With the panel open, x and y are not tested against the buttons. Only the panel's
    // highlighted item counts.
    if (!m_activePanel) {
        switch (TitleButtonAt(x, y)) {
        case 1:
            m_continueGame = 0;
            m_script = &m_mainScript;
            m_audio.StopMusic();
            PushMode(Scene);
            SetNextEvent(Enter);
            return true;
        case 2:
            m_activePanel = &m_commandMenus[kSaveSlotMenu];
            RedrawTitle();
            return false;
        case 3:
            m_audio.StopMusic();
            m_closing = 1;
            m_window.EndDialog(0);
            return false;
        default:
            return false;
        }
    }

    // The save-slot list: items 1 to 3 load a slot, 5 closes the list, 4 does nothing.
    const int n = m_activePanel->highlighted;
    // A click with nothing highlighted (0) or on item 4 is ignored.
    if (n <= 0 || n == 4 || n > 5)
        return false;
    if (n == 5) {
        m_activePanel = nullptr;
        RedrawTitle();
        return false;
    }
    // Items 1 to 3 load slots 0 to 2. m_continueGame is set to 1 here, where a new game sets it to
    // 0.
    LoadGame(m_gameState, n - 1, m_mainScript);
    m_script = &m_mainScript;
    m_audio.StopMusic();
    m_continueGame = 1;
    PushMode(Scene);
    SetNextEvent(Enter);
    return true;
}
