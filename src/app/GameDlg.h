#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/GameMode.h"
#include "gfx/Display.h"
#include "platform/WindowMessages.h"

class GameClock;
class GameWindow;
class CListPanel;

// Faults the window set-up can be made to meet, so the start-up failure paths are testable
// without breaking a real display.
enum class SetupFault { None, Display, Clipper, ClipperWindow, ClipperAttach };

// The one window object: owns every piece of game state and routes every window message and
// worker pass into the mode machine under m_gameLock.
class CGameDlg : public WindowMessages {
public:
    CGameDlg(GameWindow& window, GameClock& clock);
    ~CGameDlg() override;
    CGameDlg(const CGameDlg&) = delete;
    CGameDlg& operator=(const CGameDlg&) = delete;

    // Window messages; each runs under m_gameLock.
    bool OnCreate() override;
    void OnPaint() override;
    void OnMove(int x, int y) override;
    void OnLButtonDown(int x, int y) override;
    void OnRButtonDown(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnKeyDown(int key) override;
    void OnKeyUp(int key) override;
    void OnTimer(int id) override;
    void OnClose() override;
    void OnDestroy() override;
    void OnMusicNotify(int code) override;

    // Mode machine.
    void Dispatch(int x, int y, int event);
    void PushMode(int mode);
    void SetNextEvent(int event);
    // One pass of the worker's game side: a Tick (or a Click while Ctrl is held).
    void WorkerTick();

    void Present();

    // Stops and joins the worker; safe to repeat. Must run without holding m_gameLock.
    void StopWorker();

    void SetSetupFault(SetupFault fault) { m_setupFault = fault; }

    std::recursive_mutex m_gameLock;  // re-entrant for its owner, as the game's mutex is
    int m_mode = Boot;
    int m_event = 0;
    CDisplay m_display;
    int m_mouseX = 0;
    int m_mouseY = 0;
    CListPanel* m_activePanel = nullptr;  // receives hover highlighting and clicks
    std::vector<int> m_modeStack;
    std::string m_dataFileName;
    uint8_t m_windowsHidden = 0;
    uint8_t m_skip = 0;
    std::atomic<uint8_t> m_closing{0};
    uint32_t m_waitStart = 0;
    std::atomic<uint8_t> m_midiOpen{0};

protected:
    // Calls the handler of the current mode; tests stand in their own handlers here.
    virtual bool CallModeHandler(int x, int y, int event);

private:
    bool BootMode(int event);
    void ShutdownStep();

    GameWindow& m_window;
    GameClock& m_clock;
    SetupFault m_setupFault = SetupFault::None;
    std::thread m_audioThread;
};
