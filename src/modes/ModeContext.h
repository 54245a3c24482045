#pragma once
#include <cstdint>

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
#include "platform/GameRandom.h"
#include "script/ScriptEngine.h"

class GameClock;
class GameWindow;
class MusicDevice;
class SoundPlayer;

// What every mode shares: the display, the panels, the scripts, the game state, the audio and
// the mode-stack operations. The window object is the one implementation; tests may build
// their own.
class ModeContext {
public:
    ModeContext(MusicDevice& music, SoundPlayer& sounds, GameClock& clock) : m_audio(music, sounds, clock) {}
    virtual ~ModeContext() = default;
    ModeContext(const ModeContext&) = delete;
    ModeContext& operator=(const ModeContext&) = delete;

    // The mode machine.
    virtual void PushMode(int mode) = 0;
    virtual void SetNextEvent(int event) = 0;
    // Shows the back buffer in the window.
    virtual void Present() = 0;

    // The machine's services.
    virtual GameWindow& Window() = 0;
    virtual GameClock& Clock() = 0;
    GameRandom& Random() { return m_random; }
    // Starts the audio worker (once; the end of the boot's loading).
    virtual void StartWorker() = 0;
    // Ends the game as the title's exit and the Esc key do.
    virtual void CloseGame() = 0;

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
    GameState m_gameState;
    int32_t m_actionDone = 0;
    int32_t m_inDungeon = 0;
    int32_t m_ruler = 0;
    // The line-up of the next battle: characters of m_gameState and rows of g_monsters.
    CharacterRecord* m_party[4] = {};
    CharacterRecord* m_enemies[4] = {};
    int32_t m_guestInParty = 0;
    uint8_t m_windowsHidden = 0;
    uint8_t m_skip = 0;
    CGameAudio m_audio;  // music and sound state, shared with the worker

private:
    GameRandom m_random;
};
