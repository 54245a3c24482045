#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "battle/BattleFlow.h"
#include "battle/BattleRules.h"
#include "gfx/Colour.h"
#include "gfx/Rect.h"
#include "modes/ModeHandler.h"

class CBattleCommandPanel;
class CListPanel;
class CScriptEngine;

// Mode Battle: up to four allies (m_party) against up to four monsters (m_enemies) on an
// active-time gauge. The player picks commands for the allies on their command panels, the
// monsters roll theirs; every action is resolved at once by the battle rules, then its hits
// fly across the screen and the battle script tells the story in short scenes.
class BattleMode final : public ModeHandler {
public:
    enum Phase { Gauge = 0, Command = 1, Animation = 2 };

    using ModeHandler::ModeHandler;
    bool Handle(int x, int y, int event) override;

    // A whole frame: DrawBattle, the actor's square, the open panel, presented.
    void Redraw();
    // The screen: background, combatants, flying numbers, copied to the back buffer.
    void DrawBattle();
    // Advances the flights on the game clock; true when every hit has arrived.
    bool AnimateHits();
    // Forgets what the canvas holds: the next DrawBattle composes it whole. Anything that may
    // have drawn on the canvas or the background behind the battle's back calls this.
    void InvalidateCanvas() { m_canvasValid = false; }

    // Battle state, kept between calls and set afresh by Enter. Public so that tests and the
    // replays can see where a fight stands.
    int phase = Gauge;
    bool battleOver = false;
    bool escaped = false;
    BattleSides m_sides;  // the line-up, fallen flags and gauges
    int actor = -1;  // 0-3 ally slot, 4-7 monster slot, -1 none
    int chosenCommand = 0;
    CBattleCommandPanel* commandPanel = nullptr;
    CBattleCommandPanel* itemPanel = nullptr;
    CScriptEngine* savedScript = nullptr;
    HitList m_hitList;

private:
    // Each returns true when the handler leaves (a scene or the end of the battle).
    bool EndChecks();
    bool Victory();
    void CheckLevelUpScene();
    bool Defeat();
    void EnterBattle();
    bool GaugeTick(bool& redraw);
    bool AllyTurn(int k, bool& redraw);
    bool MonsterTurn(int k);
    bool ClickCommandPanel(int h, bool& redraw);
    bool ClickItemPanel(int h, bool& redraw);
    bool ClickTarget(int h);
    bool CommonTail(bool redraw);

    // Resolves the actor's chosen command against `chosenSlot` (-1 for none), then starts
    // the flights.
    void ResolveAllyAction(int command, int chosenSlot);
    // The actor's battle command panel: dungeonPanel in the dungeon, fieldPanel outside.
    CBattleCommandPanel* PanelOf(const CharacterRecord& ally);
    void DrawCombatant(const CharacterRecord* c, int spriteSlot, int statusX, int statusY, bool spriteKnown);

    // What DrawBattle puts on the canvas after the background, in order: keyed blits from a
    // slot, or solid fills (source -1). Only what the display would draw is recorded.
    struct CanvasOp {
        int source = -1;
        Rect from;
        Rect to;
        ColorRef colour = 0;
        bool operator==(const CanvasOp&) const = default;
    };
    void AddBlit(int source, const Rect& from, int x, int y);
    void AddFill(const Rect& rect, ColorRef colour);
    void AddNumber(int value, int x, int y, int step, int glyphW, int glyphH, int places, int source);
    void DrawOp(const CanvasOp& op);
    // The part of `op` inside `place`.
    void DrawOpWithin(const CanvasOp& op, const Rect& place);
    std::vector<CanvasOp> m_ops;
    std::vector<CanvasOp> m_lastOps;
    std::vector<Rect> m_touched;  // kept between frames so the frame does not allocate
    bool m_canvasValid = false;
    bool m_opaqueBackground = false;
    const void* m_lastCanvas = nullptr;
    const void* m_lastBackground = nullptr;

    // Scene for `label` in `engine`: the scene mode shows it and comes back with Resume.
    bool ShowScene(CScriptEngine& engine, const std::string& label);
    bool EndBattle();

    // The level-up scene last shown: its ruler (-1 for none), the level before it and its
    // label. Rulers whose scene left the level as it was get no more scenes this battle.
    int m_levelUpRuler = -1;
    int32_t m_levelBefore = 0;
    std::string m_levelUpLabel;
    unsigned m_stuckRulers = 0;

    // Whether the sprite slot of each ally and monster got a sprite from a row of the table.
    bool m_allySprite[4] = {};
    bool m_enemySprite[4] = {};
};
