// Whole four-against-four battles fought to their end through the rule code, as the simulator
// fights them: gauges, command rolls, targets, damage, troops, buffs and falls. One iteration is
// one battle; items per second are battles per second.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "battle/BattleSimulator.h"
#include "data/DataTables.h"
#include "data/GameState.h"
#include "platform/GameRandom.h"

namespace {

SkillRecord MakeSkill(int32_t effect, int32_t target, int32_t modifier, int32_t delay, int32_t power, int32_t mpCost)
{
    return SkillRecord{"", effect, target, modifier, delay, power, mpCost, 0, -1};
}

// Fire on every foe, a heal, a guard on oneself, a volley of random hits, an agility drain,
// mp drain, a heavy blow.
const std::vector<SkillRecord> kSkills = {
    MakeSkill(0, 3, 1, 20, 30, 8),  MakeSkill(1, 0, 0, 10, 80, 6), MakeSkill(3, 2, 2, 0, 30, 0),
    MakeSkill(0, 5, 0, 30, 3, 10),  MakeSkill(9, 0, 3, 10, 25, 4), MakeSkill(6, 0, 0, 0, 15, 0),
    MakeSkill(10, 0, 0, 40, 2, 12),
};

CharacterRecord Fighter(int i, bool monster)
{
    CharacterRecord c;
    c.Set(monster ? "M" : "A", 500 + 40 * i, 60, 70 + 7 * i, 25 + 3 * i, 20, 90 + 9 * i, 40 + 5 * i, 10, 0, 0,
          30);
    c.exp = 50;
    c.troopType = i % 2;
    c.troopCount = monster ? 0 : 8 + i;
    c.skillTable = &kSkills;
    for (int k = 0; k < kCharacterSkills; ++k) {
        c.skills[k] = k;
        c.skillEnabled[k] = 1;
    }
    return c;
}

void FourAgainstFour(benchmark::State& st)
{
    UnitRecord pike, archer;
    pike.Set("P", 6, 0, 10, 20, 5, 10, 0, 0, 0, 0, 0);
    archer.Set("B", 4, 0, 20, 5, 5, 20, 10, 0, 0, 0, 0);
    g_subunits = {pike, archer};
    const int32_t inDungeon = int32_t(st.range(0));

    std::array<CharacterRecord, 4> allyStart, monsterStart;
    for (int i = 0; i < 4; ++i) {
        allyStart[size_t(i)] = Fighter(i, false);
        monsterStart[size_t(i)] = Fighter(i, true);
    }
    static GameState state;
    GameRandom random;
    int64_t actions = 0;
    int64_t unfinished = 0;
    uint32_t seed = 1;
    for (auto _ : st) {
        std::array<CharacterRecord, 4> allies = allyStart, monsters = monsterStart;
        BattleSides sides;
        for (int i = 0; i < 4; ++i) {
            sides.allies[i] = &allies[size_t(i)];
            sides.monsters[i] = &monsters[size_t(i)];
        }
        random.Seed(seed++);
        SimulatedBattle result = SimulateBattle(sides, state, inDungeon, 1000, random, nullptr);
        actions += result.actions;
        unfinished += result.outcome == BattleOutcome::MaxActions ? 1 : 0;
        benchmark::DoNotOptimize(result);
    }
    st.SetItemsProcessed(st.iterations());
    st.counters["actions/battle"] = benchmark::Counter(double(actions) / double(st.iterations()));
    // Fights cut off by the action limit would not be whole battles.
    st.counters["unfinished"] = benchmark::Counter(double(unfinished));
}
BENCHMARK(FourAgainstFour)->Arg(0)->Arg(1)->ArgName("dungeon");

} // namespace
