/*
 * Holds the global record tables read from the DAT folder and the lookups into them.
 * LoadDataTables fills every table in a fixed order through LoadTable, which clears the vector,
 * reads the file, runs the line checks, parses each line into a scratch record, then checks the
 * row count. The skill tables load first so character and monster rows can point at them; the
 * pointer is to the vector itself, so it stays valid as the vector's storage grows.
 */
#include "data/DataTables.h"

#include <fstream>
#include <iterator>
#include <string>

#include "platform/FileReader.h"

std::vector<SkillRecord> g_charSkills;
std::vector<SkillRecord> g_monsterSkills;
std::vector<UnitRecord> g_weapons;
std::vector<UnitRecord> g_accessories;
std::vector<CharacterRecord> g_characters;
std::vector<UnitRecord> g_subunits;
std::vector<CharacterRecord> g_monsters;
std::vector<DungeonFloorRecord> g_dungeonFloors;

namespace {

// The whole file, or false when it cannot be opened.
bool ReadTableFile(const char* fileName, std::string& bytes)
{
    return ReadGameFile(std::string("DAT\\") + fileName, kMaxTableFileBytes, bytes).Ok();
}

template <class Record, class Parse, class BeforeAppend>
void LoadTable(int tableIndex, std::vector<Record>& table, Parse parse, BeforeAppend beforeAppend,
               const TableFaultReport& report)
{
    // Clearing first means an unreadable file leaves the table empty rather than holding the
    // previous load.
    table.clear();
    std::string bytes;
    if (!ReadTableFile(kDataTableFiles[tableIndex], bytes))
        return;
    // The checks read the bytes before the parsers cut them up.
    CheckTableLines(tableIndex, bytes, report);
    // One scratch record is reset before every line and copied into the table, so a line that
    // fails to parse adds nothing.
    Record scratch;
    ForEachTableLine(bytes, [&](char* line) {
        scratch.Reset();
        if ((scratch.*parse)(line)) {
            beforeAppend(scratch);
            table.push_back(scratch);
        }
    });
    if (auto fault = CheckTableRowCount(tableIndex, table.size()))
        report(std::string("DAT\\") + kDataTableFiles[tableIndex], 0, *fault);
}

template <class Record>
void NothingBeforeAppend(Record&)
{
}

} // namespace

void LoadDataTables(const TableFaultReport& report)
{
    LoadTable(0, g_charSkills, &SkillRecord::ParseSkillLine, NothingBeforeAppend<SkillRecord>, report);
    LoadTable(1, g_monsterSkills, &SkillRecord::ParseSkillLine, NothingBeforeAppend<SkillRecord>, report);
    LoadTable(2, g_weapons, &UnitRecord::ParseUnitLine, NothingBeforeAppend<UnitRecord>, report);
    LoadTable(3, g_accessories, &UnitRecord::ParseUnitLine, NothingBeforeAppend<UnitRecord>, report);
    LoadTable(4, g_characters, &CharacterRecord::ParseCharacterLine, [](CharacterRecord& r) {
        // Taken before push_back, so it equals the row's own 0-based index.
        r.tableIndex = int32_t(g_characters.size());
        r.skillTable = &g_charSkills;
    }, report);
    LoadTable(5, g_subunits, &UnitRecord::ParseUnitLine, NothingBeforeAppend<UnitRecord>, report);
    LoadTable(6, g_monsters, &CharacterRecord::ParseCharacterLine, [](CharacterRecord& r) {
        r.skillTable = &g_monsterSkills;
        for (int k = 0; k < kCharacterSkills; ++k)
            r.skillEnabled[k] = r.skills[k] >= 0 ? 1 : 0;
    }, report);
    LoadTable(7, g_dungeonFloors, &DungeonFloorRecord::ParseFloorLine,
              NothingBeforeAppend<DungeonFloorRecord>, report);
}

const SkillRecord& EmptySkill()
{
    static const SkillRecord empty;
    return empty;
}

const UnitRecord& EmptyUnit()
{
    static const UnitRecord empty;
    return empty;
}

const UnitRecord* WeaponOf(const CharacterRecord& c)
{
    // weapon is 1-based with 0 for none, so row weapon - 1 is taken; 0 or a negative number gives
    // nullptr without a lookup.
    return c.weapon > 0 ? TableRow(g_weapons, int64_t(c.weapon) - 1) : nullptr;
}

const UnitRecord* AccessoryOf(const CharacterRecord& c)
{
    return c.accessory > 0 ? TableRow(g_accessories, int64_t(c.accessory) - 1) : nullptr;
}

const UnitRecord* TroopTypeOf(const CharacterRecord& c)
{
    return TableRow(g_subunits, c.troopType);
}

CharacterRecord* MonsterRow(int32_t row)
{
    return TableRow(g_monsters, row);
}

const DungeonFloorRecord* FloorRow(int32_t floor)
{
    return TableRow(g_dungeonFloors, floor);
}
