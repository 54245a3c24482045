// Labels the modes build from table keys and names, and the scenes behind them.
#include "lint/Linter.h"

#include <algorithm>
#include <cstring>
#include <cctype>
#include <map>
#include <set>

#include "audio/WaveFile.h"
#include "battle/BattleFlow.h"
#include "data/ConstantTables.h"
#include "data/DataTables.h"
#include "data/GameState.h"
#include "data/TableCheck.h"
#include "gfx/BitmapLoader.h"
#include "modes/BootMode.h"
#include "platform/FileLookup.h"
#include "platform/FileReader.h"
#include "platform/headless/MidiLength.h"
#include "script/ScriptEngine.h"

namespace lint {

void Linter::NeedLabel(Script& s, const std::string& label, const std::string& why, const std::string& file, int line)
{
    if (!s.present || s.engine.FindLabel(label) != 0)
        return;
    std::string message = "no label " + Quoted(label) + " for " + why;
    if (!file.empty())
        message += " (" + file + ":" + std::to_string(line) + ")";
    message += MissingLabelNote(s, label);
    Report(s.shownPath, 1, message);
}

// Which command-menu buttons run a promotion scene named by their key: the others open a menu,
// the status screen, the shop or the dungeon, save, close the menu or end the action.
bool ButtonRunsScene(int menu, int button)
{
    switch (menu) {
    case 0:
        return button != 3 && button != 4 && button != 6 && button != 7 && button != 9 && button != 10;
    case 1:
        return button != 6 && button != 7 && button != 10;
    case 2:
        return button == 3 || button == 5;
    case 4:
    case 13:
        return button >= 1 && button <= 3;
    case 5:
    case 6:
        return button >= 1 && button <= 4;
    case 9:
    case 10:
    case 11:
    case 12:
        return button >= 1 && button <= 9;
    default:
        return false;  // the dungeon, saving and loading run no promotion scene
    }
}

void Linter::CheckCommandMenuLabels()
{
    Script& prom = ScriptNamed("prom.sin");
    for (int menu = 0; menu < int(g_commandKeys.size()); ++menu)
        for (int b = 1; b <= 10; ++b)
            if (CommandButtonEnabled(menu, b) && ButtonRunsScene(menu, b))
                NeedLabel(prom, CommandKey(menu, b),
                          "button " + std::to_string(b) + " of command menu " + std::to_string(menu));
    NeedLabel(prom, "CHOICE_OK", "the party selection's confirmation");
}

void Linter::CheckDungeonLabels()
{
    Script& maze = ScriptNamed("maze.sin");
    for (int r = 0; r < kRulers; ++r)
        if (const CharacterRecord* ruler = TableRow(g_characters, r))
            NeedLabel(maze, std::string("ACT_NG_") + ruler->name, "ruler " + std::to_string(r) + " out of action points",
                      m_charLines.shownPath, m_charLines.LineOf(size_t(r)));
    // Floor 0 is the way out: the game builds no label for it.
    for (size_t f = 1; f < g_dungeonFloors.size(); ++f) {
        const DungeonFloorRecord& floor = g_dungeonFloors[f];
        const std::string why = "floor " + std::to_string(f);
        NeedLabel(maze, "F_TEXT" + std::to_string(floor.stepText), why + " stepped on", m_floorLines.shownPath,
                  m_floorLines.LineOf(f));
        NeedLabel(maze, "SERACH" + std::to_string(floor.searchText), why + " searched", m_floorLines.shownPath,
                  m_floorLines.LineOf(f));
    }
}

void Linter::CheckBattleLabels()
{
    Script& battle = ScriptNamed("battle.sin");
    auto need = [&](const CharacterRecord& c, int command, const TableLines& lines, size_t row) {
        NeedLabel(battle, BattleCommandLabel(c, command), std::string(c.name) + " using " + g_battleCommandKeys[size_t(command)],
                  lines.shownPath, lines.LineOf(row));
    };
    auto needSkills = [&](const CharacterRecord& c, const TableLines& lines, size_t row) {
        for (int k = 0; k < kCharacterSkills; ++k)
            if (c.skills[k] >= 0)
                need(c, 3 + k, lines, row);
    };
    const int characters = std::min<int>(kCharacters, int(g_characters.size()));
    for (int i = 0; i < characters; ++i) {
        const CharacterRecord& c = g_characters[size_t(i)];
        // An ally's every command shows its scene, except items used without choosing a target;
        // only a ruler, alone in the dungeon, can run.
        need(c, 0, m_charLines, size_t(i));
        need(c, 1, m_charLines, size_t(i));
        if (i < kRulers)
            need(c, 2, m_charLines, size_t(i));
        needSkills(c, m_charLines, size_t(i));
        for (int item = 0; item < kShopItems; ++item)
            if (c.CommandSkill(kBattleItemFirst + item).target == 1)
                need(c, kBattleItemFirst + item, m_charLines, size_t(i));
        need(c, 10, m_charLines, size_t(i));
    }
    // A monster's plain attack shows no scene.
    for (size_t m = 0; m < g_monsters.size(); ++m) {
        const CharacterRecord& monster = g_monsters[m];
        need(monster, 1, m_monsterLines, m);
        needSkills(monster, m_monsterLines, m);
        need(monster, 10, m_monsterLines, m);
    }
}

// Plays a scene from where the engine stands to its end, taking the first item of every
// choice; false when it does not end within the step budget.
bool RunSceneToEnd(CScriptEngine& engine)
{
    ScriptArgs args;
    int count = 0;
    for (int steps = 0; steps < 100000; ++steps) {
        ScriptCode code = engine.Step(args, &count);
        if (code == ScriptCode::End)
            return true;
        if (code == ScriptCode::Sel || code == ScriptCode::YnSel)
            engine.SelectChoice(1);
    }
    return false;
}

void Linter::CheckLevelUpLabels()
{
    Script& levelup = ScriptNamed("levelup.sin");
    if (!levelup.present)
        return;
    // The battle asks for one scene per level gained while a ruler's experience reaches its
    // next-level mark, and the scenes raise the level and move the mark. Play them the way
    // the battle would, from a new game with as much experience as a ruler can hold, and
    // follow each ruler's levels until its mark is out of reach.
    constexpr int32_t kMostExperience = 9999;
    NewGame(m_state, m_gameEnd);
    levelup.engine.SetStepLimit(100000);
    for (int r = 0; r < kRulers && r < int(g_characters.size()); ++r) {
        CharacterRecord& ruler = m_state.characters[size_t(r)];
        ruler.exp = kMostExperience;
        const std::string where = m_charLines.shownPath + ":" + std::to_string(m_charLines.LineOf(size_t(r)));
        for (int scenes = 0; scenes < 1000 && ruler.nextExp > 0 && ruler.exp >= ruler.nextExp; ++scenes) {
            // The battle's label, whose level stops at the largest 32-bit value.
            const std::string label = LevelUpLabel(ruler);
            const int at = levelup.engine.FindLabel(label);
            if (at == 0) {
                NeedLabel(levelup, label, "ruler " + std::to_string(r) + " reaching level " + label.substr(label.rfind('_') + 1),
                          m_charLines.shownPath, m_charLines.LineOf(size_t(r)));
                break;
            }
            const int32_t before = ruler.level;
            levelup.engine.JumpToLabel(label);
            // A scene the engine ended for looping without a wait has not ended either.
            const bool ended = RunSceneToEnd(levelup.engine) && !levelup.engine.TakeRunaway();
            if (!ended || ruler.level == before) {
                // The battle would ask for the same scene again on every return to it.
                Report(levelup.shownPath, levelup.fileLines[size_t(at)],
                       "the level-up scene " + Quoted(label) + (ended ? " does not raise the level" : " does not end") +
                           "; the battle would show it forever");
                break;
            }
        }
    }
    levelup.engine.SetStepLimit(CScriptEngine::kMaxRunSteps);
}

void Linter::CheckShopLabels()
{
    Script& shop = ScriptNamed("shop.sin");
    NeedLabel(shop, "SHOP_START", "the shop's greeting");
    for (int b = 1; b <= kShopItems; ++b)
        NeedLabel(shop, "ITEM" + std::to_string(b) + "_BUY_OK", "battle item " + std::to_string(b));
    for (int r = 0; r < kRulers; ++r) {
        const CharacterRecord* ruler = TableRow(g_characters, r);
        if (!ruler)
            continue;
        for (int b = 1; b <= kEquipmentCells; ++b) {
            const size_t row = size_t(kEquipmentCells * r + b - 1);
            // Rows with a negative price are not offered; a row the table lacks is an empty row,
            // offered at 0 like the shop offers it.
            auto offered = [&](const std::vector<UnitRecord>& table) {
                const UnitRecord* unit = TableRow(table, int64_t(row));
                return (unit ? unit->gold : EmptyUnit().gold) >= 0;
            };
            auto where = [&](const TableLines& lines, const std::vector<UnitRecord>& table) {
                return row < table.size() ? lines.shownPath + ":" + std::to_string(lines.LineOf(row))
                                          : lines.shownPath + ", which has no row " + std::to_string(row + 1);
            };
            const std::string cell = " cell " + std::to_string(b) + " of ruler " + std::to_string(r);
            if (offered(g_weapons))
                NeedLabel(shop, std::string(ruler->name) + "_WEPON" + std::to_string(b) + "_BUY_OK",
                          "weapon" + cell + " (" + where(m_weaponLines, g_weapons) + ")");
            if (offered(g_accessories))
                NeedLabel(shop, std::string(ruler->name) + "_ACC" + std::to_string(b) + "_BUY_OK",
                          "accessory" + cell + " (" + where(m_accessoryLines, g_accessories) + ")");
        }
    }
}

void Linter::CheckModeLabels()
{
    NeedLabel(ScriptNamed("main.sin"), "END", "the end of the game loop");
    CheckCommandMenuLabels();
    CheckDungeonLabels();
    CheckBattleLabels();
    CheckLevelUpLabels();
    CheckShopLabels();
}

} // namespace lint
