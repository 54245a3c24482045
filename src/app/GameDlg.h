#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/GameMode.h"
#include "audio/AudioWorker.h"
#include "audio/GameAudio.h"
#include "data/GameState.h"
#include "gfx/BattleCommandPanel.h"
#include "gfx/CommandMenuPanel.h"
#include "gfx/Display.h"
#include "gfx/ListPanel.h"
#include "gfx/MarkListPanel.h"
#include "gfx/MessageWindow.h"
#include "gfx/NumberInputPanel.h"
#include "gfx/OkCancelPanel.h"
#include "gfx/SelectListPanel.h"
#include "gfx/ShopListPanel.h"
#include "gfx/StatusPanel.h"
#include "gfx/TargetPanel.h"
#include "gfx/TroopPanel.h"
#include "platform/WindowMessages.h"
#include "script/ScriptEngine.h"

class GameClock;
class GameWindow;
class MusicDevice;
class SoundPlayer;

// Faults the window set-up can be made to meet, so the start-up failure paths are testable
// without breaking a real display.
enum class SetupFault { None, Display, Clipper, ClipperWindow, ClipperAttach };

// The one window object: owns every piece of game state and routes every window message and
// worker pass into the mode machine under m_gameLock.
class CGameDlg : public WindowMessages, public AudioWorkerHost {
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
    void OnClose() override;
    void OnDestroy() override;
    void OnMusicNotify(int code) override;

    // Mode machine.
    void Dispatch(int x, int y, int event);
    void PushMode(int mode);
    void SetNextEvent(int event);
    // The worker's game side: a Tick (or a Click while Ctrl is held).
    void WorkerTick() override;
    bool IsClosing() override { return m_closing != 0; }
    // One whole worker pass (music requests, then WorkerTick) on the calling thread, for
    // headless runs.
    void RunWorkerPass() { m_worker.RunPass(); }

    void Present();

    // Starts the audio worker thread (once, at the end of loading).
    void StartWorker();
    // Stops and joins the worker; safe to repeat. Must run without holding m_gameLock.
    void StopWorker();

    void SetSetupFault(SetupFault fault) { m_setupFault = fault; }
    // Headless runs and tests drive the worker's passes themselves (RunWorkerPass): no thread.
    void UseManualWorker() { m_manualWorker = true; }

    std::recursive_mutex m_gameLock;  // re-entrant for its owner, as the game's mutex is
    int m_mode = Boot;
    int m_event = 0;
    CScriptEngine* m_script = nullptr;  // the engine the scene mode runs
    CScriptEngine m_mainScript;
    CScriptEngine m_staffScript;
    CScriptEngine m_battleScript;
    CScriptEngine m_mazeScript;
    CScriptEngine m_promScript;
    CScriptEngine m_shopScript;
    CScriptEngine m_levelupScript;
    ScriptVarTable m_scriptVars{};
    CDisplay m_display;
    int m_mouseX = 0;
    int m_mouseY = 0;
    CMessageWindow m_messageWindows[2];  // 0 lower, 1 upper
    CListPanel* m_activePanel = nullptr;  // receives hover highlighting and clicks
    CListPanel m_choicePanel;
    CCommandMenuPanel m_commandMenus[14];
    CBattleCommandPanel m_battlePanels[13];
    CSelectListPanel m_equipmentPanels[6];
    CStatusPanel m_statusWindow;
    CTroopPanel m_troopBoard;
    CMarkListPanel m_characterPanel;
    CMarkListPanel m_shopPanel;
    CShopListPanel m_shopKindPanel;
    CNumberInputPanel m_numberPanel;
    COkCancelPanel m_okCancelPanel;
    CTargetPanel m_partyTargets;
    CTargetPanel m_enemyTargets;
    int32_t m_gameEnd = 0;
    int32_t m_castleBattle = 0;
    uint8_t m_continueGame = 0;
    std::vector<int> m_modeStack;
    GameState m_gameState;
    int32_t m_actionDone = 0;
    int32_t m_inDungeon = 0;
    int32_t m_ruler = 0;
    std::string m_dataFileName;
    uint8_t m_windowsHidden = 0;
    uint8_t m_skip = 0;
    std::atomic<uint8_t> m_closing{0};
    uint32_t m_waitStart = 0;
    CGameAudio m_audio;  // music and sound state, shared with the worker

protected:
    // Calls the handler of the current mode; tests stand in their own handlers here.
    virtual bool CallModeHandler(int x, int y, int event);

private:
    bool BootMode(int event);
    void LoadEverything();
    void GivePanelsTheDisplay();
    bool TitleMode(int x, int y, int event);
    void RedrawTitle();
    void ShutdownStep();

    GameWindow& m_window;
    GameClock& m_clock;
    SetupFault m_setupFault = SetupFault::None;
    AudioWorker m_worker;
    bool m_workerStarted = false;
    bool m_manualWorker = false;
};
