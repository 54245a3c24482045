/*
 * Runs one battle to its end with no screen, for tests or tools that want the outcome and an
 * optional text trace. SimulateBattle sets the battle up, then loops: a gauge run picks an actor,
 * Act resolves that actor's command and deals every hit at once, the falls are logged, and then
 * the victory and defeat checks run. Line appends one formatted trace line, or does nothing when
 * no trace string is given, so every step can call it without checking. TraceState dumps each
 * present combatant after every action.
 */
#include "battle/BattleSimulator.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>

#include "data/GameState.h"
#include "platform/GameRandom.h"

namespace {

// A C variadic with the printf attribute, so every trace format is checked against its arguments.
[[gnu::format(printf, 2, 3)]] void Line(std::string* trace, const char* format, ...)
{
    // A null trace turns every Line call, and with it all tracing, into a no-op.
    if (!trace)
        return;
    char buffer[256];
    va_list args;
    va_start(args, format);
    // vsnprintf returns the length the whole text would have had, so n can be 256 or more when the
    // text is cut; the append below is then capped at 255 bytes, the buffer minus its terminator.
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // A negative n (a formatting error) or an empty result appends nothing.
    if (n > 0)
        trace->append(buffer, size_t(n) < sizeof buffer ? size_t(n) : sizeof buffer - 1);
}

void TraceState(std::string* trace, const BattleSides& sides)
{
    if (!trace)
        return;
    // Actors 0 to kBattleSlots-1 are the allies and the next kBattleSlots are the monsters, the
    // same split Act uses; empty slots give null and are skipped.
    for (int actor = 0; actor < 2 * kBattleSlots; ++actor) {
        const CharacterRecord* c = sides.Combatant(actor);
        if (!c)
            continue;
        Line(trace, "state %s hp=%d mp=%d atk=%d def=%d mdef=%d agi=%d init=%d troops=%d\n",
             CombatantName(actor).c_str(), c->hp, c->mp, c->curAttack, c->curDefence, c->curMagicDefence,
             c->curAgility, c->initiative, c->troopCount);
    }
}

// One actor's turn, from its gauge filling to the falls its action caused.
void Act(BattleSides& sides, const GaugeRun& run, int32_t inDungeon, GameRandom& random, std::string* trace)
{
    const int actor = run.actor;
    // Dereferenced unchecked: SimulateBattle calls Act only when the gauge run returned an actor
    // of 0 or more.
    CharacterRecord& user = *sides.Combatant(actor);
    const std::string who = CombatantName(actor);
    StartTurn(user);
    // Allies roll their command the same way monsters do, so the simulation needs no player input.
    const int32_t command = RollMonsterCommand(user, random);
    // The actor's side is its allies and the other side its targets, so a monster's allies are the
    // monster column.
    CharacterRecord* const* own = actor < kBattleSlots ? sides.allies : sides.monsters;
    CharacterRecord* const* other = actor < kBattleSlots ? sides.monsters : sides.allies;
    HitList hits;
    ResolveAction(user, command, own, other, actor, inDungeon, -1, hits, random);
    Line(trace, "act %" PRId64 " %s %d %s\n", run.passes, who.c_str(), command, BattleCommandKey(command));
    // Every hit is dealt at once, in list order, with no flight; a later hit on the same victim
    // sees the hp left by earlier ones.
    for (int i = 0; i < hits.count; ++i) {
        Line(trace, "hit %s %s %d", who.c_str(), CombatantName(hits.toSquare[i]).c_str(), hits.value[i]);
        if (CharacterRecord* victim = hits.victim[i]) {
            TakeDamage(*victim, hits.value[i]);
            Line(trace, " hp=%d troops=%d\n", victim->hp, victim->troopCount);
        } else {
            Line(trace, " -\n");
        }
    }
    // Initiative is set after the damage and before the falls are collected.
    SetInitiative(user, command, inDungeon);
    TraceState(trace, sides);
    // NextFall is asked again until it returns a negative value, so every combatant that fell this
    // turn is logged, one line each.
    for (int fallen = NextFall(sides); fallen >= 0; fallen = NextFall(sides))
        Line(trace, "fall %s\n", CombatantName(fallen).c_str());
}

} // namespace

SimulatedBattle SimulateBattle(BattleSides& sides, GameState& state, int32_t inDungeon, int64_t maxActions,
                               GameRandom& random, std::string* trace)
{
    // The result starts as MaxActions with zero actions and is overwritten only by an end check.
    SimulatedBattle result;
    StartBattle(sides, inDungeon);
    // With maxActions of 0 or less the loop never runs: the battle is set up but no action is
    // taken, and the outcome is MaxActions.
    while (result.actions < maxActions) {
        GaugeRun run = RunGauges(sides);
        if (run.actor >= 0) {
            Act(sides, run, inDungeon, random, trace);
            ++result.actions;
        }
        // Victory is checked first, so if both sides are out after the same action the result is a
        // victory.
        if (IsVictory(sides)) {
            result.outcome = BattleOutcome::Victory;
            result.rewards = ApplyVictory(sides, state);
            Line(trace, "end victory exp=%d gold=%d\n", result.rewards.exp, result.rewards.gold);
            return result;
        }
        if (IsDefeat(sides)) {
            result.outcome = BattleOutcome::Defeat;
            ApplyDefeat(sides, state, inDungeon);
            Line(trace, "end defeat\n");
            return result;
        }
        // Nobody left to act is already a victory or a defeat; this only guards the loop.
        if (run.actor < 0)
            break;
    }
    result.outcome = BattleOutcome::MaxActions;
    Line(trace, "end max-actions\n");
    return result;
}
