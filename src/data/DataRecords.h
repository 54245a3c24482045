#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One row of a skill table ("charskill.dat", "monsterskill.dat") or a built-in command row.
struct SkillRecord {
    std::string name;
    int32_t effect = 0;
    int32_t target = 0;
    int32_t modifier = 0;
    int32_t delay = 0;
    int32_t power = 0;
    int32_t mpCost = 0;
    int32_t hpCost = 0;
    int32_t useLimit = 0;

    void Reset() { *this = SkillRecord(); }
    // "name,effect,target,modifier,delay,power,mpCost,hpCost,useLimit". Cuts the line at its
    // commas (the separators are overwritten). False when the line is not a record.
    bool ParseSkillLine(char* line);
};

// Longest name a record holds; longer names are cut at a character boundary.
constexpr int kRecordNameBytes = 40;

// Equipment, troop types, and the base of characters and monsters.
class UnitRecord {
public:
    UnitRecord() = default;
    UnitRecord(const UnitRecord&) = default;
    UnitRecord& operator=(const UnitRecord&) = default;
    virtual ~UnitRecord() = default;

    virtual void Clear() { Reset(); }
    // Back to the empty record; the current values are kept on purpose.
    virtual void Reset();
    virtual void Set(const char* name, int32_t maxHp, int32_t maxMp, int32_t attack, int32_t defence,
                     int32_t magicDefence, int32_t agility, int32_t magic, int32_t critical, int32_t command,
                     int32_t sprite, int32_t gold);

    // "name,hp,mp,attack,defence,magicDefence,agility,magic,critical,command,sprite,gold".
    bool ParseUnitLine(char* line);

    // Stores at most kRecordNameBytes - 1 bytes, never half of a double-byte character.
    void SetName(const char* text);

    char name[kRecordNameBytes] = {};
    int32_t hp = 0;
    int32_t maxHp = 0;
    int32_t mp = 0;
    int32_t maxMp = 0;
    int32_t attack = 0;
    int32_t defence = 0;
    int32_t magicDefence = 0;
    int32_t agility = 0;
    int32_t magic = 0;
    int32_t critical = 0;
    int32_t command = 0;
    int32_t curAttack = 0;
    int32_t curDefence = 0;
    int32_t curMagicDefence = 0;
    int32_t curAgility = 0;
    int32_t initiative = 0;
    int32_t curMagic = 0;
    int32_t curCritical = 0;
    int32_t curCommand = 0;
    int32_t sprite = 0;
    int32_t gold = 0;
    int32_t reserved = 0;
};

constexpr int kCharacterSkills = 7;
constexpr int kCharacterBuffs = 40;

// A game character or a monster row.
class CharacterRecord : public UnitRecord {
public:
    void Reset() override;
    virtual void SetAll(const char* name, int32_t maxHp, int32_t maxMp, int32_t attack, int32_t defence,
                        int32_t magicDefence, int32_t agility, int32_t magic, int32_t critical, int32_t command,
                        int32_t sprite, int32_t gold, int32_t exp, int32_t level, int32_t nextExp, int32_t weapon,
                        int32_t accessory, int32_t spare, int32_t troopType, int32_t troopCount,
                        int32_t actionPoints);

    // 22 required columns, then optional level, nextExp, troopCount.
    bool ParseCharacterLine(char* line);

    // How a new game copies a table row: SetAll with the row's values plus its skills and
    // skillEnabled; use counters, buffs, panel numbers, tableIndex and skillTable stay.
    void CopyFromTableRow(const CharacterRecord& row);

    // The skill row that battle command `command` uses: the built-in rows for 0, 1, 2, 10 and
    // 11-15, skills[command - 3] of skillTable for 3-9 (row 0 when that slot is negative),
    // ATTACK for any other number. A row that skillTable does not have gives an empty record.
    const SkillRecord& CommandSkill(int32_t command) const;

    int32_t exp = 0;
    int32_t level = 1;
    int32_t nextExp = 0;
    int32_t weapon = 0;    // 1-based row of g_weapons, 0 none
    int32_t accessory = 0; // 1-based row of g_accessories, 0 none
    int32_t spare = 0;
    int32_t troopType = 0; // row of g_subunits; negative none
    int32_t troopCount = 0;
    int32_t actionPoints = 120;
    int32_t curActionPoints = 0;
    int32_t inDungeon = 0;
    int32_t skills[kCharacterSkills] = {};
    int32_t skillEnabled[kCharacterSkills] = {};
    int32_t skillUses[kCharacterSkills] = {};
    int32_t buffTurns[kCharacterBuffs] = {};
    int32_t buffAmount[kCharacterBuffs] = {};
    int32_t buffKind[kCharacterBuffs] = {};
    int32_t fieldPanel = 0;
    int32_t dungeonPanel = 0;
    int32_t tableIndex = 0;
    const std::vector<SkillRecord>* skillTable = nullptr;
};

struct DungeonFloorRecord {
    int32_t monsterSlot[4] = {-1, -1, -1, -1}; // 0-based rows of g_monsters; -1 empty
    int32_t encounterChance = 0;
    int32_t stepText = 0;   // appended to "F_TEXT"
    int32_t searchText = 0; // appended to "SERACH"

    void Reset() { *this = DungeonFloorRecord(); }
    // "m1,m2,m3,m4,encounterChance,stepText,searchText" with 1-based monster rows.
    bool ParseFloorLine(char* line);
};

// The C library's atoi, without its undefined overflow: values past the int32 range saturate.
int32_t ReadInt(const char* text);

// Length of the longest prefix of `text` of at most `maxBytes` bytes that does not end inside a
// code page 936 double-byte character (lead bytes 0x81-0xFE).
size_t CharacterBoundary(const char* text, size_t length, size_t maxBytes);
