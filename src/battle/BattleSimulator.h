#pragma once
#include <cstdint>
#include <string>

#include "battle/BattleFlow.h"

class GameRandom;
struct GameState;

enum class BattleOutcome { Victory, Defeat, MaxActions };

struct SimulatedBattle {
    BattleOutcome outcome = BattleOutcome::MaxActions;
    VictoryRewards rewards;
    int64_t actions = 0;
};

// Fights one battle without a screen on the rules the battle mode uses: set-up as the battle
// starts, then action after action: a gauge run; the actor (allies too) picks its command as
// monsters do and targets at random; hits arrive at once; falls in slot order; then the end
// checks, which apply the victory rewards (no level-up scenes) or the defeat outcome to
// `state`. The first end check comes after the first action, so a side that starts empty or
// fallen still sees one action. Stops after `maxActions` actions without an end. When `trace` is given, one line per event is appended:
//   act P WHO C KEY / hit WHO TARGET VALUE (hp=H troops=T | -) / state WHO ... / fall WHO /
//   end victory exp=X gold=G | end defeat | end max-actions
SimulatedBattle SimulateBattle(BattleSides& sides, GameState& state, int32_t inDungeon, int64_t maxActions,
                               GameRandom& random, std::string* trace);
