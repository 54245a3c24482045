// Feeds arbitrary bytes to the four table line parsers, line by line as the loader reads a
// table file, and checks what every accepted record must hold.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "data/DataTables.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void ParseEverywhere(char* line)
{
    // Each parser cuts the line it is given, so each works on its own copy.
    std::string_view text(line);
    std::string copy(text);
    SkillRecord skill;
    skill.ParseSkillLine(copy.data());

    copy.assign(text);
    UnitRecord unit;
    if (unit.ParseUnitLine(copy.data())) {
        Check(std::memchr(unit.name, 0, sizeof unit.name) != nullptr);
        Check(unit.hp == unit.maxHp && unit.mp == unit.maxMp);
    }

    copy.assign(text);
    CharacterRecord character;
    if (character.ParseCharacterLine(copy.data())) {
        Check(std::memchr(character.name, 0, sizeof character.name) != nullptr);
        Check(character.weapon == 0 && character.accessory == 0 && character.actionPoints == 120);
        Check(character.hp == 0 && character.mp == 0);
        // Whatever the skill numbers, the command lookup stays inside its tables.
        character.skillTable = &g_charSkills;
        for (int32_t command = -1; command <= 16; ++command)
            (void)character.CommandSkill(command).name.size();
    }

    copy.assign(text);
    DungeonFloorRecord floor;
    floor.ParseFloorLine(copy.data());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (g_charSkills.empty()) {
        g_charSkills.resize(2);
        g_charSkills[1].name = "second";
    }
    ForEachTableLine(std::string_view(reinterpret_cast<const char*>(data), size), ParseEverywhere);
    return 0;
}
