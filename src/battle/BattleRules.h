#pragma once
#include <cstdint>

#include "battle/HitList.h"
#include "data/DataRecords.h"

class GameRandom;

// Battle command numbers. 3 to 9 use the combatant's skill slots 0 to 6.
enum BattleCommand : int32_t {
    kCommandAttack = 0,
    kCommandDefence = 1,
    kCommandRun = 2,
    kCommandSkill1 = 3,
    kCommandSkill7 = 9,
    kCommandLose = 10,
    kCommandItem1 = 11,
    kCommandItem5 = 15,
};

constexpr int kBattleSlots = 4;

// A combatant's slot number as ResolveAction takes it: 0-3 for allies, 4 + k for monster k.
constexpr int MonsterSlot(int k) { return 4 + k; }

// The battle-key name of a command ("ATTACK", "SKILL3", "ITEM_1"...); "" outside 0 to 15.
const char* BattleCommandKey(int32_t command);

// The skill row a command uses for `c` (built-in rows, or the combatant's skill slots); a row
// its table lacks acts as an empty skill that does nothing.
const SkillRecord& CommandSkill(const CharacterRecord& c, int32_t command);

// The troop bonus of `value` (one of the troop row's values) for `c`: troopCount * value / 10,
// only outside the dungeon and when c leads a troop row that exists.
int32_t TroopBonus(const CharacterRecord& c, int32_t UnitRecord::*value, int32_t inDungeon);

// Battle start, for every present combatant: clears the 40 buffs, copies the base values into
// the current ones, adds weapon and accessory, and sets `initiative` from agility and troops.
void PrepareCombatant(CharacterRecord& c, int32_t inDungeon);

// Whether skill slot k (0-6, command k + 3) may be used now: enabled, uses left, mp and hp
// enough for its costs. False for k outside 0 to 6.
bool CanUseSkill(const CharacterRecord& c, int k);

// Resolves `command` of `user`: pays its costs, then applies its effect to the targets its
// target mode picks and records the hits (at most kMaxHits) in `hits`. `allies` is the user's
// side and `foes` the other (entries may be null); `userSlot` is 0-3 for an ally and
// MonsterSlot(k) for a monster; `chosenSlot` is the target slot the player picked (0-3) or -1
// to draw a living foe at random. Damage is not dealt here: each hit with a victim is dealt by
// TakeDamage when it arrives.
void ResolveAction(CharacterRecord& user, int32_t command, CharacterRecord* const allies[kBattleSlots],
                   CharacterRecord* const foes[kBattleSlots], int userSlot, int32_t inDungeon, int chosenSlot,
                   HitList& hits, GameRandom& random);

// A hit with a victim arrives: troops absorb it first (outside the dungeon, as the victim's
// `inDungeon` says), the rest comes off `hp`, which stops at 0.
void TakeDamage(CharacterRecord& c, int32_t amount);

// The combatant's gauge has filled: every running buff loses a turn, and those that run out
// give their amount back.
void StartTurn(CharacterRecord& c);

// After the combatant's action: the next gauge run's speed from agility, the command's delay
// and the troops left.
void SetInitiative(CharacterRecord& c, int32_t command, int32_t inDungeon);

// The command a monster picks (allies use it too in the simulator): rand() % 11 gives ATTACK
// for 0, 2 and 10, DEFENCE for 1, and skill command r for 3 to 9 when that slot can be used
// (ATTACK otherwise).
int32_t RollMonsterCommand(const CharacterRecord& c, GameRandom& random);
