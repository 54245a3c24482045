#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "data/DataRecords.h"
#include "data/TableCheck.h"

// The eight program-wide tables, in file order (row 0 is the first accepted line).
extern std::vector<SkillRecord> g_charSkills;          // "charskill.dat"
extern std::vector<SkillRecord> g_monsterSkills;       // "monsterskill.dat"
extern std::vector<UnitRecord> g_weapons;              // "wepon.dat", rows 13r..13r+12 for ruler r
extern std::vector<UnitRecord> g_accessories;          // "acc.dat", same grouping
extern std::vector<CharacterRecord> g_characters;      // "char.dat", row i is game character i
extern std::vector<UnitRecord> g_subunits;             // "subunit.dat", row t is troop type t
extern std::vector<CharacterRecord> g_monsters;        // "monster.dat"; battles change these rows
extern std::vector<DungeonFloorRecord> g_dungeonFloors; // "dungeon.dat", row n is floor n

// Empties and refills the eight tables from "DAT\..." through GameFiles(). A missing file
// leaves its table empty. Lines are read whole, however long. Faulty rows and tables too short
// to play with are told to `report` (stderr by default); they load as they always did.
void LoadDataTables(const TableFaultReport& report = PrintTableFault);

// Splits a table file's bytes into lines the way the loader reads them (CR LF counts as LF;
// each line keeps its LF) and calls `onLine` with each, NUL-terminated and writable.
template <class OnLine>
void ForEachTableLine(std::string_view bytes, OnLine onLine);

// The file names of the eight tables, in load order.
constexpr const char* kDataTableFiles[8] = {"charskill.dat", "monsterskill.dat", "wepon.dat", "acc.dat",
                                            "char.dat",      "subunit.dat",      "monster.dat", "dungeon.dat"};

// Checked row access: every row number that comes from data or scripts goes through one of
// these. nullptr means "no such row".
template <class T>
const T* TableRow(const std::vector<T>& table, int64_t row)
{
    return row >= 0 && row < int64_t(table.size()) ? &table[size_t(row)] : nullptr;
}
template <class T>
T* TableRow(std::vector<T>& table, int64_t row)
{
    return row >= 0 && row < int64_t(table.size()) ? &table[size_t(row)] : nullptr;
}

// Records to stand in for a missing row where a caller needs a record, not a pointer.
const SkillRecord& EmptySkill();
const UnitRecord& EmptyUnit();

// The equipment a character wears (its 1-based `weapon`/`accessory`); nullptr for none or a
// row the table does not have.
const UnitRecord* WeaponOf(const CharacterRecord& c);
const UnitRecord* AccessoryOf(const CharacterRecord& c);
// The troop row a character leads; nullptr for none (negative) or a missing row.
const UnitRecord* TroopTypeOf(const CharacterRecord& c);
// Monster row `row` (0-based, as in floor slots and the enemy set-up); nullptr when missing.
CharacterRecord* MonsterRow(int32_t row);
// Dungeon floor `floor`; nullptr when the table has no such row.
const DungeonFloorRecord* FloorRow(int32_t floor);

template <class OnLine>
void ForEachTableLine(std::string_view bytes, OnLine onLine)
{
    std::string line;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        size_t stop = end == std::string_view::npos ? bytes.size() : end + 1;
        line.assign(bytes.data() + start, stop - start);
        // Text mode turns CR LF into LF.
        if (line.size() >= 2 && line[line.size() - 2] == '\r' && line.back() == '\n')
            line.erase(line.size() - 2, 1);
        onLine(line.data());
        start = stop;
    }
}
