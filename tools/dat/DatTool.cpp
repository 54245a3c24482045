/*
 * Implements "dat dump": loads the folder's data tables and prints them in the order of
 * kDataTableFiles. Each table gets a "[file] count" header, then one row per line, starting with
 * its index and giving the fields in record order. Text fields go through Quote, which shows code
 * page 936 text as UTF-8 unless --raw asks for the byte escapes.
 */
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "ToolRegistry.h"
#include "dat/QuoteText.h"
#include "data/DataTables.h"
#include "platform/FileLookup.h"

namespace {

// --raw keeps the byte escapes of the game's own text.
bool g_raw = false;

std::string Quote(std::string_view text)
{
    return g_raw ? QuoteText(text) : QuoteTextUtf8(text);
}

void PrintSkills(const char* file, const std::vector<SkillRecord>& table)
{
    std::printf("[%s] %zu\n", file, table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        const SkillRecord& s = table[i];
        std::printf("%zu %s %d %d %d %d %d %d %d %d\n", i, Quote(s.name).c_str(), s.effect, s.target,
                    s.modifier, s.delay, s.power, s.mpCost, s.hpCost, s.useLimit);
    }
}

// Prints the fields units and characters share, without a newline, so PrintCharacters can append
// its own fields to the same row.
void PrintUnitFields(size_t row, const UnitRecord& u)
{
    std::printf("%zu %s %d %d %d %d %d %d %d %d %d %d %d %d %d", row, Quote(u.name).c_str(), u.hp, u.maxHp,
                u.mp, u.maxMp, u.attack, u.defence, u.magicDefence, u.agility, u.magic, u.critical, u.command,
                u.sprite, u.gold);
}

void PrintUnits(const char* file, const std::vector<UnitRecord>& table)
{
    std::printf("[%s] %zu\n", file, table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        PrintUnitFields(i, table[i]);
        std::printf("\n");
    }
}

// Values are joined by commas without spaces, as in " skills=3,0,12".
void PrintList(const char* label, const int32_t* values, int count)
{
    std::printf(" %s=", label);
    for (int k = 0; k < count; ++k)
        std::printf(k ? ",%d" : "%d", values[k]);
}

void PrintCharacters(const char* file, const std::vector<CharacterRecord>& table)
{
    std::printf("[%s] %zu\n", file, table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        const CharacterRecord& c = table[i];
        PrintUnitFields(i, c);
        std::printf(" %d %d %d %d %d %d %d %d %d %d", c.exp, c.level, c.nextExp, c.weapon, c.accessory, c.spare,
                    c.troopType, c.troopCount, c.actionPoints, c.tableIndex);
        PrintList("skills", c.skills, kCharacterSkills);
        PrintList("enabled", c.skillEnabled, kCharacterSkills);
        std::printf("\n");
    }
}

void PrintFloors(const char* file, const std::vector<DungeonFloorRecord>& table)
{
    std::printf("[%s] %zu\n", file, table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        const DungeonFloorRecord& f = table[i];
        std::printf("%zu %d %d %d %d %d %d %d\n", i, f.monsterSlot[0], f.monsterSlot[1], f.monsterSlot[2],
                    f.monsterSlot[3], f.encounterChance, f.stepText, f.searchText);
    }
}

int RunDatTool(int argc, char** argv)
{
    // The only accepted forms are "dat dump GAMEDIR" and "dat dump GAMEDIR --raw", so any other
    // fourth argument gets the usage text. When argc is not 3 and the flag is absent, the || stops
    // before argv[1] is read.
    g_raw = argc == 4 && !std::strcmp(argv[3], "--raw");
    if ((argc != 3 && !g_raw) || std::strcmp(argv[1], "dump") != 0) {
        std::fprintf(stderr, "usage: corvan-tool dat dump GAMEDIR [--raw]\n");
        return 2;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(argv[2], ec)) {
        std::fprintf(stderr, "corvan-tool dat: %s is not a folder\n", argv[2]);
        return 1;
    }
    SetGameFolder(argv[2]);
    LoadDataTables();
    PrintSkills(kDataTableFiles[0], g_charSkills);
    PrintSkills(kDataTableFiles[1], g_monsterSkills);
    PrintUnits(kDataTableFiles[2], g_weapons);
    PrintUnits(kDataTableFiles[3], g_accessories);
    PrintCharacters(kDataTableFiles[4], g_characters);
    PrintUnits(kDataTableFiles[5], g_subunits);
    PrintCharacters(kDataTableFiles[6], g_monsters);
    PrintFloors(kDataTableFiles[7], g_dungeonFloors);
    return 0;
}

const ToolRegistration registration{"dat", "dat dump GAMEDIR [--raw]", &RunDatTool};

} // namespace
