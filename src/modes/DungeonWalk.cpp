// The dungeon: entering it, walking its floors, searching them and meeting their monsters.
#include <algorithm>
#include <string>

#include "app/GameMode.h"
#include "data/DataTables.h"
#include "modes/CommandTurnMode.h"
#include "modes/KingdomRules.h"
#include "modes/ModeContext.h"

namespace {

constexpr int kDungeonMenu = 3;

// The deepest floor the table describes; row 0 is no floor.
int32_t LastFloor()
{
    return int32_t(g_dungeonFloors.size()) - 1;
}

const DungeonFloorRecord& FloorOrEmpty(int32_t floor)
{
    static const DungeonFloorRecord kEmpty;
    const DungeonFloorRecord* row = FloorRow(floor);
    return row ? *row : kEmpty;
}

std::string FloorLabel(int item, const DungeonFloorRecord& floor)
{
    return item == DungeonSearch ? "SERACH" + std::to_string(floor.searchText)
                                 : "F_TEXT" + std::to_string(floor.stepText);
}

} // namespace

CharacterRecord* CommandTurnMode::CurrentRuler()
{
    const int32_t r = m_ctx.m_ruler;
    return r >= 0 && r < kGameCharacters ? &m_ctx.m_gameState.characters[r] : nullptr;
}

// The start-floor chooser reaches the deepest floor visited, but never past the table (a save
// edited by hand could name any floor).
int CommandTurnMode::StartFloorLimit() const
{
    return std::min(m_ctx.m_gameState.deepestFloor, LastFloor());
}

bool CommandTurnMode::EnterDungeon()
{
    ModeContext& c = m_ctx;
    GameState& s = c.m_gameState;
    if (CharacterRecord* ruler = CurrentRuler())
        ruler->curActionPoints = ruler->actionPoints;
    if (s.deepestFloor <= 1) {
        s.floor = 1;
        ShowMenu(kDungeonMenu);
        c.m_inDungeon = 1;
        c.m_audio.PlayMusic(kDungeonMusic);
        return Finish(true);
    }
    m_buyType = -1;
    OpenNumberWindow(std::max(1, StartFloorLimit()));
    return Finish(true);
}

void CommandTurnMode::LeaveDungeon()
{
    m_ctx.m_audio.PlayMusic(kCastleMusic);
    m_ctx.m_inDungeon = 0;
}

bool CommandTurnMode::WalkOrSearch(int item)
{
    ModeContext& c = m_ctx;
    GameState& s = c.m_gameState;
    CharacterRecord* ruler = CurrentRuler();
    if (!ruler)
        return Finish(false);
    // There is nothing below the last floor of the table: the step is refused and costs nothing.
    if (item == DungeonNext && s.floor >= LastFloor())
        return Finish(false);

    const int32_t points = WrapAdd(ruler->curActionPoints, -int64_t(DungeonMoveCost(s, item)));
    if (points <= 0)
        return RunScene(c.m_mazeScript, std::string("ACT_NG_") + ruler->name);

    ruler->curActionPoints = points;
    if (item == DungeonNext)
        s.floor = WrapAdd(s.floor, 1);
    else if (item == DungeonBack)
        s.floor = WrapAdd(s.floor, -1);

    if (s.floor == 0) {
        // Walked out of the dungeon: the action is over, without a scene.
        c.m_inDungeon = 0;
        c.m_actionDone = 1;
        return Finish(true);
    }

    const DungeonFloorRecord& floor = FloorOrEmpty(s.floor);
    c.m_mazeScript.JumpToLabel(FloorLabel(item, floor));
    if (s.floor > s.deepestFloor)
        s.deepestFloor = s.floor;

    if (c.Random().Next() % 100 < floor.encounterChance) {
        m_encounter = true;
        return StartDungeonBattle(ruler, floor);
    }
    return RunMazeScene();
}

// The ruler meets the floor's monsters alone, each at full strength. The floor's text is
// already chosen, so a won battle goes on to it.
bool CommandTurnMode::StartDungeonBattle(CharacterRecord* ruler, const DungeonFloorRecord& floor)
{
    ModeContext& c = m_ctx;
    c.m_party[0] = ruler;
    for (int k = 1; k < 4; ++k)
        c.m_party[k] = nullptr;
    for (int k = 0; k < 4; ++k) {
        CharacterRecord* monster = MonsterRow(floor.monsterSlot[k]);  // nullptr for an empty (negative) slot
        if (monster) {
            monster->hp = monster->maxHp;
            monster->mp = monster->maxMp;
        }
        c.m_enemies[k] = monster;
    }
    c.PushMode(Battle);
    c.SetNextEvent(Enter);
    return true;
}

bool CommandTurnMode::RunMazeScene()
{
    m_ctx.m_script = &m_ctx.m_mazeScript;
    m_ctx.PushMode(Scene);
    m_ctx.SetNextEvent(Enter);
    return true;
}
