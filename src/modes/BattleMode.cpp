#include "modes/BattleMode.h"

#include "app/GameMode.h"
#include "data/ConstantTables.h"
#include "modes/ModeContext.h"
#include "modes/ScriptFaults.h"
#include "platform/GameClock.h"

bool BattleMode::ShowScene(CScriptEngine& engine, const std::string& label)
{
    engine.JumpToLabel(label);
    m_ctx.m_script = &engine;
    m_ctx.PushMode(Scene);
    m_ctx.SetNextEvent(Enter);
    return true;
}

bool BattleMode::EndBattle()
{
    m_ctx.m_script = savedScript;
    m_ctx.SetNextEvent(Resume);
    return true;
}

bool BattleMode::Handle(int /*x*/, int /*y*/, int event)
{
    ModeContext& c = m_ctx;
    if (event != Enter && phase != Animation && EndChecks())
        return true;
    // Reseeded on every call: all calls within one second of the clock draw the same numbers.
    c.Random().Seed(static_cast<uint32_t>(c.Clock().Seconds()));

    bool redraw = false;
    switch (event) {
    case Enter:
        InvalidateCanvas();
        EnterBattle();
        redraw = true;
        break;
    case Tick:
        if (phase == Animation) {
            actor = -1;
            if (AnimateHits())
                phase = Gauge;
            redraw = true;  // the flights move on every tick
        } else if (phase == Gauge) {
            if (GaugeTick(redraw))
                return true;
        }
        break;
    case Click: {
        CListPanel* active = c.m_activePanel;
        if (phase != Command || !active || active->highlighted == 0)
            break;
        const int h = active->highlighted;
        if (active == commandPanel) {
            if (ClickCommandPanel(h, redraw))
                return true;
        } else if (active == itemPanel) {
            if (ClickItemPanel(h, redraw))
                return true;
        } else if (active == &c.m_enemyTargets || active == &c.m_partyTargets) {
            if (ClickTarget(h))
                return true;
        }
        break;
    }
    case Cancel:
        if (phase == Command && c.m_activePanel != commandPanel) {
            c.m_activePanel = commandPanel;
            if (commandPanel)
                commandPanel->highlighted = 0;
            redraw = true;
        }
        break;
    case Resume:
        InvalidateCanvas();  // the scene may have drawn on the canvas
        c.m_script = savedScript;
        c.m_activePanel = phase == Command ? commandPanel : nullptr;
        break;
    default:
        break;
    }
    return CommonTail(redraw);
}

// ---- End checks ------------------------------------------------------------------------------

bool BattleMode::EndChecks()
{
    if (IsVictory(m_sides))
        return Victory();
    if (IsDefeat(m_sides))
        return Defeat();
    return false;
}

bool BattleMode::Victory()
{
    ModeContext& c = m_ctx;
    GameState& g = c.m_gameState;
    if (!battleOver) {
        c.m_audio.PlayMusic("MUSIC\\win.mid");
        ApplyVictory(m_sides, g);
        battleOver = true;
    }
    // One level-up scene per call: the script raises level and nextExp, and the check runs
    // again on the Resume that follows, rulers in order.
    CheckLevelUpScene();
    const int ruler = LevelUpRuler(g, m_stuckRulers);
    if (ruler >= 0) {
        m_levelUpRuler = ruler;
        m_levelBefore = g.characters[ruler].level;
        m_levelUpLabel = LevelUpLabel(g.characters[ruler]);
        return ShowScene(c.m_levelupScript, m_levelUpLabel);
    }
    return EndBattle();
}

// Mended: a scene that left the level as it was (a missing label, an empty or broken scene)
// was asked for again on every return, and the battle never ended.
void BattleMode::CheckLevelUpScene()
{
    if (m_levelUpRuler < 0)
        return;
    const GameState& g = m_ctx.m_gameState;
    const bool stillDue = LevelUpRuler(g, ~(1u << m_levelUpRuler)) == m_levelUpRuler;
    if (stillDue && g.characters[m_levelUpRuler].level <= m_levelBefore) {
        m_stuckRulers |= 1u << m_levelUpRuler;
        ReportStuckLevelUp(m_ctx.m_levelupScript, m_levelUpLabel);
    }
    m_levelUpRuler = -1;
}

bool BattleMode::Defeat()
{
    ModeContext& c = m_ctx;
    c.m_audio.PlayMusic("MUSIC\\lose.mid");
    ApplyDefeat(m_sides, c.m_gameState, c.m_inDungeon);
    battleOver = true;
    return EndBattle();
}

// ---- Gauges and turns ------------------------------------------------------------------------

bool BattleMode::GaugeTick(bool& redraw)
{
    const GaugeRun run = RunGauges(m_sides);
    if (run.actor < 0)
        return false;  // nobody left who could ever be ready
    actor = run.actor;
    if (actor < kBattleSlots)
        return AllyTurn(actor, redraw);
    return MonsterTurn(actor - kBattleSlots);
}

bool BattleMode::AllyTurn(int k, bool& redraw)
{
    ModeContext& c = m_ctx;
    CharacterRecord& ally = *m_sides.allies[k];
    StartTurn(ally);
    if (escaped)
        return EndBattle();
    commandPanel = PanelOf(ally);
    if (!commandPanel)
        return false;  // a panel number outside the table: no way to choose, the turn passes
    c.m_activePanel = commandPanel;
    commandPanel->highlighted = 0;
    phase = Command;
    redraw = true;
    return false;
}

bool BattleMode::MonsterTurn(int k)
{
    ModeContext& c = m_ctx;
    CharacterRecord& monster = *m_sides.monsters[k];
    StartTurn(monster);
    const int command = RollMonsterCommand(monster, c.Random());
    ResolveAction(monster, command, m_sides.monsters, m_sides.allies, MonsterSlot(k), c.m_inDungeon, -1, m_hitList,
                  c.Random());
    phase = Animation;
    SetInitiative(monster, command, c.m_inDungeon);
    if (command != kCommandAttack)
        return ShowScene(c.m_battleScript, BattleCommandLabel(monster, command));
    return false;  // an attack shows no words; the next tick draws its flight
}

// ---- The common tail ---------------------------------------------------------------------------

bool BattleMode::CommonTail(bool redraw)
{
    ModeContext& c = m_ctx;
    // One fall per call, ally 0, monster 0, ally 1, ...; the next comes on the following Resume.
    const int fallen = NextFall(m_sides);
    if (fallen >= 0) {
        CTargetPanel& squares = fallen < kBattleSlots ? c.m_partyTargets : c.m_enemyTargets;
        squares.cellEnabled[size_t(fallen % kBattleSlots)] = 0;
        return ShowScene(c.m_battleScript, BattleCommandLabel(*m_sides.Combatant(fallen), kCommandLose));
    }
    if (redraw)
        Redraw();
    return false;
}

void BattleMode::Redraw()
{
    ModeContext& c = m_ctx;
    DrawBattle();
    // Only an ally's square is marked: the party panel has no squares for monsters.
    if (actor >= 0 && actor < kBattleSlots)
        c.m_partyTargets.Highlight(actor);
    if (itemPanel && c.m_activePanel == itemPanel)
        itemPanel->Draw();
    else if (commandPanel && c.m_activePanel == commandPanel)
        commandPanel->Draw();
    c.Present();
}
