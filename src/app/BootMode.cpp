#include "app/GameDlg.h"
#include "platform/GameWindow.h"

namespace {
constexpr int kLogoTimer = 1;
constexpr uint32_t kLogoMilliseconds = 1000;
}

// Boot shows the logo for a second; the first other event (the timer, or an early click)
// ends the wait.
bool CGameDlg::BootMode(int event)
{
    if (event == Enter) {
        m_display.LoadBitmap(0, "BMP\\LOGO.BMP");
        m_display.ClearBackBuffer();
        const BitmapHeader& logo = m_display.Header(0);
        Rect all{0, 0, logo.width, logo.height};
        m_display.CopyToBackBuffer(0, 0, all, 0);
        Present();
        m_window.SetTimer(kLogoTimer, kLogoMilliseconds);
        return false;
    }
    m_window.KillTimer(kLogoTimer);
    return false;
}
