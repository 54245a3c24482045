#include "app/GameDlg.h"

#include "platform/GameClock.h"
#include "platform/GameWindow.h"
#include "platform/MessageBox.h"
#include "platform/EngineTexts.h"

#include <SDL_surface.h>

namespace {
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 625;
}

CGameDlg::CGameDlg(GameWindow& window, GameClock& clock, MusicDevice& music, SoundPlayer& sounds, int tickRateHz)
    : ModeContext(music, sounds, clock), m_window(window), m_clock(clock), m_worker(m_audio, *this, clock, tickRateHz),
      m_handlers(CreateModeHandlers(*this))
{
    m_partyTargets.Arrange(0);
    m_enemyTargets.Arrange(1);
}

CGameDlg::~CGameDlg()
{
    // The worker touches the members below; it must be gone before they are.
    StopWorker();
}

bool CGameDlg::OnCreate()
{
    std::lock_guard<std::recursive_mutex> guard(m_gameLock);
    if (m_setupFault == SetupFault::Display ||
        !m_display.Create(&m_window, kScreenWidth, kScreenHeight, CDisplay::kDefaultSlotCount, false)) {
        ShowErrorBox(EngineText("DirectDrawの初期化に失敗しました。"));
        return false;
    }
    // Our presentation needs no clipper: the window shows the whole back buffer. The three
    // clipper steps keep their failure messages for set-ups that can refuse them.
    if (m_setupFault == SetupFault::Clipper) {
        ShowErrorBox(EngineText("クリップの初期化に失敗しました。"));
        return false;
    }
    if (m_setupFault == SetupFault::ClipperWindow) {
        ShowErrorBox(EngineText("SetHWndに失敗しました。"));
        return false;
    }
    if (m_setupFault == SetupFault::ClipperAttach) {
        ShowErrorBox(EngineText("SetClipperに失敗しました。"));
        return false;
    }
    m_display.ClearBackBuffer();
    PushMode(Boot);
    Dispatch(m_mouseX, m_mouseY, Enter);
    ShowWaitingMessages();
    return true;
}

void CGameDlg::OnPaint()
{
    std::lock_guard<std::recursive_mutex> guard(m_gameLock);
    Present();
}

void CGameDlg::OnMove(int x, int y)
{
    std::lock_guard<std::recursive_mutex> guard(m_gameLock);
    m_display.SetWindowOrigin(x, y);
}

void CGameDlg::Present()
{
    // The frame is always shown at the client origin.
    m_display.SetWindowOrigin(0, 0);
    if (!m_display.IsCreated())
        return;
    if (!m_overlays.Draws()) {
        m_display.PresentFrame();
        return;
    }
    // Overlays draw on a copy: the back buffer stays the mode's own.
    SDL_Surface* frame = m_overlays.Compose(m_display.BackBuffer());
    m_window.PresentFrame(static_cast<const uint32_t*>(frame->pixels), frame->w, frame->h, frame->pitch);
}

void CGameDlg::AddLayer(std::unique_ptr<GameLayer> layer)
{
    std::lock_guard<std::recursive_mutex> guard(m_gameLock);
    m_layers.push_back(std::move(layer));
}

void CGameDlg::RefreshOverlays()
{
    std::lock_guard<std::recursive_mutex> guard(m_gameLock);
    m_overlays.Prune();
    // A closed message makes way for the next one waiting.
    m_messages.ShowNext(m_overlays, m_pointerX, m_pointerY);
    Present();
}

void CGameDlg::ShowWaitingMessages()
{
    if (m_messages.ShowNext(m_overlays, m_pointerX, m_pointerY))
        Present();
}

// What both shutdown steps do; every part is safe to repeat.
void CGameDlg::ShutdownStep()
{
    m_audio.StopMusicNow();
    m_audio.StopSoundFile();
    m_display.Release();
    m_closing = 1;
}

bool CGameDlg::OnCloseRequest()
{
    std::lock_guard<std::recursive_mutex> guard(m_gameLock);
    for (auto& layer : m_layers)
        if (layer->OnQuitRequest(true))
            return false;
    return true;
}

void CGameDlg::OnClose()
{
    std::lock_guard<std::recursive_mutex> guard(m_gameLock);
    ShutdownStep();
}

void CGameDlg::OnDestroy()
{
    m_closing = 1;
    // Joined without the lock: the worker may be waiting for it to deliver its last tick.
    StopWorker();
    std::lock_guard<std::recursive_mutex> guard(m_gameLock);
    m_audio.ReleaseSounds();
    ShutdownStep();
}

void CGameDlg::OnMusicNotify(int code)
{
    std::lock_guard<std::recursive_mutex> guard(m_gameLock);
    m_audio.OnMusicNotify(code);
    ShowWaitingMessages();
}

void CGameDlg::CloseGame()
{
    m_closing = 1;
    m_window.EndDialog(0);
}

void CGameDlg::StartWorker()
{
    if (m_workerStarted || m_manualWorker)
        return;
    m_workerStarted = true;
    m_worker.Start();
}

void CGameDlg::StopWorker()
{
    m_closing = 1;
    m_worker.Join();
}
