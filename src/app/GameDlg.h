#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/GameMode.h"
#include "audio/AudioWorker.h"
#include "audio/GameAudio.h"
#include "platform/WindowMessages.h"
#include "modes/ModeContext.h"
#include "modes/ModeHandlers.h"
#include "overlay/GameLayer.h"
#include "overlay/MessageQueue.h"
#include "overlay/OverlayStack.h"

class GameClock;
class GameWindow;
class MusicDevice;
class SoundPlayer;

// Faults the window set-up can be made to meet, so the start-up failure paths are testable
// without breaking a real display.
enum class SetupFault { None, Display, Clipper, ClipperWindow, ClipperAttach };

// The one window object: owns every piece of game state and routes every window message and
// worker pass into the mode machine under m_gameLock.
class CGameDlg : public WindowMessages, public AudioWorkerHost, public ModeContext {
public:
    CGameDlg(GameWindow& window, GameClock& clock, MusicDevice& music, SoundPlayer& sounds,
             int tickRateHz = AudioWorker::kDefaultTickRateHz);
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
    bool OnCloseRequest() override;
    void OnClose() override;
    void OnDestroy() override;
    void OnMusicNotify(int code) override;
    void OnMouseWheel(int steps) override;

    // Mode machine.
    void Dispatch(int x, int y, int event);
    void PushMode(int mode) override;
    void SetNextEvent(int event) override;
    // The worker's game side: a Tick (or a Click while Ctrl is held).
    void WorkerTick() override;
    bool IsClosing() override { return m_closing != 0; }
    // One whole worker pass (music requests, then WorkerTick) on the calling thread, for
    // headless runs.
    void RunWorkerPass() { m_worker.RunPass(); }
    // A scene's sound has ended: the mode waiting for it goes on (headless runs, which do not
    // tick through the sound).
    void ResumeAfterSound();

    void Present() override;
    GameWindow& Window() override { return m_window; }
    GameClock& Clock() override { return m_clock; }
    void CloseGame() override;

    // Starts the audio worker thread (once, at the end of loading).
    void StartWorker() override;
    // Stops and joins the worker; safe to repeat. Must run without holding m_gameLock.
    void StopWorker();

    // Our layer over the game: overlays drawn over the frame and features offered input first.
    OverlayStack& Overlays() { return m_overlays; }
    void AddLayer(std::unique_ptr<GameLayer> layer);
    // Shows the frame again after an overlay opened, changed or closed.
    void RefreshOverlays();
    // Puts `handler` in the place of a mode's handler and returns the one it replaces, so a
    // feature can stand in front of a mode (start at a scene instead of the title, say).
    std::unique_ptr<ModeHandler> ReplaceModeHandler(int mode, std::unique_ptr<ModeHandler> handler);

    void SetSetupFault(SetupFault fault) { m_setupFault = fault; }
    // Headless runs and tests drive the worker's passes themselves (RunWorkerPass): no thread.
    void UseManualWorker() { m_manualWorker = true; }

    std::recursive_mutex m_gameLock;  // re-entrant for its owner, as the game's mutex is
    int m_mode = Boot;
    int m_event = 0;
    std::vector<int> m_modeStack;
    std::atomic<uint8_t> m_closing{0};
    std::string m_dataFileName;  // from the command line; stored as the game did, not used further

protected:
    // Calls the handler of the current mode; tests stand in their own handlers here.
    virtual bool CallModeHandler(int x, int y, int event);

private:
    void ShutdownStep();
    bool LayersTakeKey(int key);
    void AfterDispatch();
    // Lights the active panel's item under (x, y), as a mouse move there would.
    void HoverActivePanel(int x, int y);
    void SetPointer(int x, int y);
    void AfterOverlayInput(bool heldBefore);
    // Opens the next of the game's waiting messages over the frame and shows it.
    void ShowWaitingMessages();

    GameWindow& m_window;
    GameClock& m_clock;
    SetupFault m_setupFault = SetupFault::None;
    AudioWorker m_worker;
    bool m_workerStarted = false;
    bool m_manualWorker = false;
    ModeHandlers m_handlers;
    OverlayStack m_overlays;
    // The game's messages, inside the frame, for as long as the window object lives.
    MessageQueue m_messages;
    // Where the pointer really is: moves and clicks both say so (the game's m_mouseX follows
    // moves only). Unknown until the first of them.
    int m_pointerX = -1;
    int m_pointerY = -1;
    bool m_pointerKnown = false;
    CListPanel* m_litPanel = nullptr;  // the active panel when the pointer last lit an item
    std::vector<std::unique_ptr<GameLayer>> m_layers;
};
