// The demo's boss fights on the battle rules, fought by the simulator the battle tool uses (the
// party picks its commands as monsters do, so the counts are a little above a player's). A boss
// fight should take a few minutes of play: about 8 to 25 actions of the party over many seeds,
// won by the party the story sends, and costing it hit points, while a party too weak for it
// loses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "battle/BattleSimulator.h"
#include "data/DataTables.h"
#include "data/GameState.h"
#include "platform/FileLookup.h"
#include "platform/GameRandom.h"
#include "script/ScriptEngine.h"

namespace {

const std::filesystem::path kDemo = CORVAN_DEMO_DIR;
constexpr int kSeeds = 24;

// A new game whose character `grown` has gone up `levels` levels through levelup.sin's own scenes.
std::unique_ptr<GameState> NewGameWithLevels(int grown, int levels)
{
    auto state = std::make_unique<GameState>();
    int32_t gameEnd = 0, ruler = 0, actionDone = 0, castleBattle = 0;
    NewGame(*state, gameEnd);
    if (levels == 0)
        return state;
    ScriptVarTable vars{};
    BuildScriptVariables(vars, *state, ruler, actionDone, gameEnd, castleBattle);
    CScriptEngine levelUp;
    EXPECT_EQ(levelUp.Load((kDemo / "SIN" / "levelup.sin").string()), 1);
    levelUp.SetVariableTable(&vars);
    CharacterRecord& c = state->characters[size_t(grown)];
    for (int i = 0; i < levels; ++i) {
        EXPECT_NE(levelUp.JumpToLabel(c.name + std::string("_") + std::to_string(c.level + 1)), 0);
        ScriptArgs args;
        int count = 0;
        for (int step = 0; step < 200 && levelUp.Step(args, &count) != ScriptCode::End; ++step) {
        }
    }
    EXPECT_EQ(c.level, 1 + levels);
    return state;
}

struct Outcome {
    int wins = 0;
    int medianPartyActions = 0;
    int medianHpLeftPercent = 0;  // of the party's maximum, over the won fights
};

// Fights the line-up once per seed, each time from a fresh game and full monsters.
Outcome Fight(const std::vector<int>& party, int levels, const std::vector<int32_t>& monsterRows, int32_t inDungeon)
{
    Outcome o;
    std::vector<int> actions, hpLeft;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        auto state = NewGameWithLevels(party[0], levels);
        BattleSides sides;
        int maxHp = 0;
        for (size_t k = 0; k < party.size(); ++k) {
            sides.allies[k] = &state->characters[size_t(party[k])];
            maxHp += sides.allies[k]->maxHp;
        }
        for (size_t k = 0; k < monsterRows.size(); ++k) {
            CharacterRecord* m = MonsterRow(monsterRows[k]);
            if (!m)
                continue;
            m->hp = m->maxHp;
            m->mp = m->maxMp;
            sides.monsters[k] = m;
        }
        GameRandom random;
        random.Seed(uint32_t(seed) * 7919u);
        std::string trace;
        const SimulatedBattle b = SimulateBattle(sides, *state, inDungeon, 1000, random, &trace);
        // "act PASSES WHO COMMAND KEY" per action; allies are A0 to A3.
        int n = 0;
        std::istringstream lines(trace);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string tag, passes, who;
            words >> tag >> passes >> who;
            n += tag == "act" && who.rfind('A', 0) == 0;
        }
        actions.push_back(n);
        if (b.outcome == BattleOutcome::Victory) {
            ++o.wins;
            int left = 0;
            for (size_t k = 0; k < party.size(); ++k)
                left += sides.allies[k]->hp;
            hpLeft.push_back(100 * left / maxHp);
        }
    }
    auto median = [](std::vector<int> v) {
        if (v.empty())
            return 0;
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    o.medianPartyActions = median(actions);
    o.medianHpLeftPercent = median(hpLeft);
    return o;
}

class DemoBalance : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SetGameFolder(kDemo);
        LoadDataTables();
    }
};

// The bell tower's line-up as main.sin's "#FINIT 1,0" names it: the giant slime and a green one.
const std::vector<int32_t> kBellTower = {1, 0};

std::vector<int32_t> DeepestFloor()
{
    const DungeonFloorRecord* floor = FloorRow(int32_t(g_dungeonFloors.size()) - 1);
    if (!floor)
        return {};
    return {floor->monsterSlot, floor->monsterSlot + 4};
}

TEST_F(DemoBalance, BossFightsLastAFewMinutesAndAreWonByThePartyTheStorySends)
{
    struct Case {
        const char* what;
        std::vector<int> party;
        int levels;  // of party[0]
        bool deepestFloor;
        int minWins;
    };
    const Case cases[] = {
        {"the bell tower at once: the three rulers", {0, 1, 2}, 0, false, kSeeds},
        {"the bell tower after the week: the guest and the rulers", {12, 0, 1, 2}, 0, false, kSeeds},
        {"the deepest floor: a ruler of level 5 alone", {0}, 4, true, kSeeds * 3 / 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<int32_t> monsters = c.deepestFloor ? DeepestFloor() : kBellTower;
        const Outcome o = Fight(c.party, c.levels, monsters, c.deepestFloor ? 1 : 0);
        EXPECT_GE(o.wins, c.minWins);
        EXPECT_GE(o.medianPartyActions, 8) << "over too soon for a boss";
        EXPECT_LE(o.medianPartyActions, 25) << "drags on";
        EXPECT_LE(o.medianHpLeftPercent, 90) << "the boss hardly hurts";
    }
}

TEST_F(DemoBalance, TheDeepestFloorsBossBeatsAFreshRuler)
{
    const Outcome o = Fight({0}, 0, DeepestFloor(), 1);
    EXPECT_LE(o.wins, kSeeds / 4);
}

} // namespace
