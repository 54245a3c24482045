// Table cells that name rows of other tables.
#include "lint/Linter.h"

#include <algorithm>
#include <cstring>
#include <cctype>
#include <map>
#include <set>

#include "audio/WaveFile.h"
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

void Linter::CheckTableCells()
{
    // Reports a bad cell at the referring row's file line, along with the row count of the table
    // it points into.
    auto missingRow = [&](const TableLines& lines, size_t row, const std::string& what, int64_t value,
                          const char* table, size_t rows) {
        Report(lines.shownPath, lines.LineOf(row),
               what + " " + std::to_string(value) + " names a row that " + table + " does not have (it has " +
                   std::to_string(rows) + ")");
    };
    // The table that lacks the rows is told too, once, at its end where the rows would go.
    struct Lack {
        // Identified by address, so each TableLines member collects a single entry.
        const TableLines* target;
        std::string first;
        // How many later references followed the first one.
        int more = 0;
    };
    std::vector<Lack> lacks;
    // Keeps the text of the first reference to each target table and only counts the rest. Here
    // `value` is shown counting rows from 1.
    auto lacking = [&](const TableLines& target, const TableLines& from, size_t row, const std::string& what,
                       int64_t value, size_t rows) {
        for (Lack& l : lacks)
            if (l.target == &target) {
                ++l.more;
                return;
            }
        lacks.push_back({&target, "has " + std::to_string(rows) + " rows, but " + from.shownPath + ":" +
                                      std::to_string(from.LineOf(row)) + " needs row " + std::to_string(value) +
                                      " (" + what + ")"});
    };
    auto checkSprite = [&](const CharacterRecord& c, const TableLines& lines, size_t row) {
        // A sprite outside the list, a negative one included, is reported as a missing row. An
        // in-range sprite has its bitmap under BMP checked as an asset.
        if (c.sprite < 0 || c.sprite >= int32_t(g_battleSpriteBitmaps.size()))
            missingRow(lines, row, "sprite", c.sprite, "the battle sprite list", g_battleSpriteBitmaps.size());
        else
            CheckAsset(lines.shownPath, lines.LineOf(row), "picture", std::string("BMP\\") + g_battleSpriteBitmaps[size_t(c.sprite)]);
    };
    for (size_t i = 0; i < g_characters.size(); ++i) {
        const CharacterRecord& c = g_characters[i];
        // Weapon and accessory cells of 0 or below are not checked, and both findings show their
        // values as stored. Troop type and skill cells are checked from 0 and passed one higher to
        // the lacking-table note.
        if (c.weapon > 0 && !WeaponOf(c)) {
            missingRow(m_charLines, i, "weapon", c.weapon, "wepon.dat", g_weapons.size());
            lacking(m_weaponLines, m_charLines, i, "weapon", c.weapon, g_weapons.size());
        }
        if (c.accessory > 0 && !AccessoryOf(c)) {
            missingRow(m_charLines, i, "accessory", c.accessory, "acc.dat", g_accessories.size());
            lacking(m_accessoryLines, m_charLines, i, "accessory", c.accessory, g_accessories.size());
        }
        if (c.troopType >= 0 && !TroopTypeOf(c)) {
            missingRow(m_charLines, i, "troop type", c.troopType, "subunit.dat", g_subunits.size());
            lacking(m_subunitLines, m_charLines, i, "troop type", int64_t(c.troopType) + 1, g_subunits.size());
        }
        // Each of the kCharacterSkills cells is checked, and a negative cell is left alone.
        for (int k = 0; k < kCharacterSkills; ++k)
            if (c.skills[k] >= 0 && !TableRow(g_charSkills, c.skills[k])) {
                missingRow(m_charLines, i, "skill " + std::to_string(k + 1), c.skills[k], "charskill.dat",
                           g_charSkills.size());
                lacking(m_charSkillLines, m_charLines, i, "skill " + std::to_string(k + 1),
                        int64_t(c.skills[k]) + 1, g_charSkills.size());
            }
        checkSprite(c, m_charLines, i);
    }
    for (size_t i = 0; i < g_monsters.size(); ++i) {
        const CharacterRecord& m = g_monsters[i];
        for (int k = 0; k < kCharacterSkills; ++k)
            if (m.skills[k] >= 0 && !TableRow(g_monsterSkills, m.skills[k])) {
                missingRow(m_monsterLines, i, "skill " + std::to_string(k + 1), m.skills[k], "monsterskill.dat",
                           g_monsterSkills.size());
                lacking(m_monsterSkillLines, m_monsterLines, i, "skill " + std::to_string(k + 1),
                        int64_t(m.skills[k]) + 1, g_monsterSkills.size());
            }
        checkSprite(m, m_monsterLines, i);
    }
    for (size_t f = 0; f < g_dungeonFloors.size(); ++f)
        for (int k = 0; k < 4; ++k) {
            const int32_t slot = g_dungeonFloors[f].monsterSlot[k];
            // The file counts monsters from 1, so that 0 can mean none.
            if (slot >= 0 && !MonsterRow(slot)) {
                // Here the slot is shown one higher in both findings.
                missingRow(m_floorLines, f, "monster " + std::to_string(k + 1), int64_t(slot) + 1, "monster.dat",
                           g_monsters.size());
                lacking(m_monsterLines, m_floorLines, f, "monster " + std::to_string(k + 1), int64_t(slot) + 1,
                        g_monsters.size());
            }
        }
    // One finding per lacking table, at its lastLine, after all tables are scanned. If two
    // characters name weapon rows past the end, it reads "has N rows, but ... needs row W (weapon)
    // and 1 more rows past its end are named". `more` counts references, not distinct rows.
    for (const Lack& l : lacks)
        Report(l.target->shownPath, l.target->lastLine,
               l.first + (l.more ? " and " + std::to_string(l.more) + " more rows past its end are named" : ""));
}

} // namespace lint
