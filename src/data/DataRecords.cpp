/*
 * Parses comma-separated table lines into skill, unit, character and dungeon-floor records, and
 * gives those records their reset, fill and copy methods. A FieldCursor walks each writable line
 * in place, overwriting every comma it passes with a terminator, and ReadInt turns each field into
 * an int32 that saturates instead of overflowing. CharacterBoundary keeps names from ending inside
 * a double-byte character. Each Parse method resets its record first and returns false as soon as
 * a required comma is missing, leaving the fields read so far in place.
 */
#include "data/DataRecords.h"

#include <climits>
#include <cstring>

#include "data/ConstantTables.h"
#include "data/DataTables.h"

int32_t ReadInt(const char* text)
{
    // Bytes are read as unsigned so double-byte text (0x81 and up) never compares as negative
    // against the space and digit ranges; space and tab through carriage return are skipped, then
    // at most one sign.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Clamping to INT32_MAX + 1 inside the loop keeps a long digit run from overflowing
        // int64_t, and the extra 1 lets "-2147483648" reach INT32_MIN. "-99999999999" gives
        // INT32_MIN, "99999999999" INT32_MAX, "12x" 12, "abc" 0.
        if (value > int64_t(INT32_MAX) + 1)
            value = int64_t(INT32_MAX) + 1;
    }
    if (negative)
        return int32_t(-value);
    return value > INT32_MAX ? INT32_MAX : int32_t(value);
}

size_t CharacterBoundary(const char* text, size_t length, size_t maxBytes)
{
    size_t i = 0;
    while (i < length) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        // A lead byte takes its next byte along only when one exists within length; a lead byte at
        // the very end counts alone. With "A" then one double-byte character and maxBytes 2, that
        // character would end at byte 3, so the result is 1.
        size_t width = (b >= 0x81 && b <= 0xFE && i + 1 < length) ? 2 : 1;
        if (i + width > maxBytes)
            break;
        i += width;
    }
    return i;
}

namespace {

// Walks a table line field by field. Each taken field is cut off at its comma, the way the
// game's loader cut its line buffer.
class FieldCursor {
public:
    // line must be writable and zero-terminated; it is changed as fields are taken.
    explicit FieldCursor(char* line) : m_next(line) {}

    // A field that must be followed by a comma; nullptr when there is none.
    char* Required()
    {
        // After Last() found no further comma the cursor is spent and every later call fails.
        if (!m_next)
            return nullptr;
        char* field = m_next;
        char* comma = std::strchr(field, ',');
        if (!comma)
            return nullptr;
        *comma = '\0';
        m_next = comma + 1;
        return field;
    }

    // The last field of a line: it needs no comma, and whatever follows a further comma is
    // cut off. Afterwards HasMore() says whether such a comma was there.
    char* Last()
    {
        // m_next must not be null here: ParseCharacterLine asks HasMore() before each extra call,
        // and the other parsers call Last() once, right after Required() succeeded.
        char* field = m_next;
        char* comma = std::strchr(field, ',');
        if (comma) {
            *comma = '\0';
            m_next = comma + 1;
        } else {
            m_next = nullptr;
        }
        return field;
    }

    bool HasMore() const { return m_next != nullptr; }

private:
    char* m_next;
};

// Reads `count` comma-terminated numbers into `out`; false when a comma is missing.
bool ReadRequired(FieldCursor& cursor, int32_t* const* out, int count)
{
    // A missing comma stops at that field; the numbers before it are already stored.
    for (int i = 0; i < count; ++i) {
        char* field = cursor.Required();
        if (!field)
            return false;
        *out[i] = ReadInt(field);
    }
    return true;
}

} // namespace

bool SkillRecord::ParseSkillLine(char* line)
{
    Reset();
    FieldCursor cursor(line);
    char* text = cursor.Required();
    if (!text)
        return false;
    name = text;
    int32_t* const numbers[] = {&effect, &target, &modifier, &delay, &power, &mpCost, &hpCost};
    if (!ReadRequired(cursor, numbers, 7))
        return false;
    // useLimit is the rest of the line up to any further comma, and an empty rest reads as 0.
    // "A,1,2,3,4,5,6,7" fails because hpCost has no comma after it; "A,1,2,3,4,5,6,7," parses with
    // useLimit 0.
    useLimit = ReadInt(cursor.Last());
    return true;
}

void UnitRecord::Reset()
{
    std::memset(name, 0, sizeof name);
    hp = maxHp = mp = maxMp = 0;
    attack = defence = magicDefence = agility = magic = critical = command = 0;
    sprite = gold = reserved = 0;
}

void UnitRecord::SetName(const char* text)
{
    // The limit is one byte under the buffer, so a zero always follows the copy; a 45-byte ASCII
    // name keeps its first 39 bytes.
    size_t length = CharacterBoundary(text, std::strlen(text), kRecordNameBytes - 1);
    // Zeroing first clears what a longer earlier name left beyond the new length.
    std::memset(name, 0, sizeof name);
    std::memcpy(name, text, length);
}

void UnitRecord::Set(const char* newName, int32_t newMaxHp, int32_t newMaxMp, int32_t newAttack,
                     int32_t newDefence, int32_t newMagicDefence, int32_t newAgility, int32_t newMagic,
                     int32_t newCritical, int32_t newCommand, int32_t newSprite, int32_t newGold)
{
    SetName(newName);
    // A filled record starts at full hp and mp, each current stat equal to its base and initiative
    // taken from agility; reserved is left as it was.
    hp = maxHp = newMaxHp;
    mp = maxMp = newMaxMp;
    attack = curAttack = newAttack;
    defence = curDefence = newDefence;
    magicDefence = curMagicDefence = newMagicDefence;
    agility = curAgility = initiative = newAgility;
    magic = curMagic = newMagic;
    critical = curCritical = newCritical;
    command = curCommand = newCommand;
    sprite = newSprite;
    gold = newGold;
}

bool UnitRecord::ParseUnitLine(char* line)
{
    Reset();
    FieldCursor cursor(line);
    char* text = cursor.Required();
    if (!text)
        return false;
    SetName(text);
    char* field = cursor.Required();
    if (!field)
        return false;
    // The one hp column fills both hp and maxHp, and the mp column both mp and maxMp.
    hp = maxHp = ReadInt(field);
    if (!(field = cursor.Required()))
        return false;
    mp = maxMp = ReadInt(field);
    int32_t* const numbers[] = {&attack, &defence, &magicDefence, &agility, &magic, &critical, &command, &sprite};
    if (!ReadRequired(cursor, numbers, 8))
        return false;
    gold = ReadInt(cursor.Last());
    return true;
}

void CharacterRecord::Reset()
{
    UnitRecord::Reset();
    exp = 0;
    // Level 1 and 120 action points repeat the member defaults; curActionPoints is not reset here.
    level = 1;
    nextExp = weapon = accessory = spare = troopType = troopCount = 0;
    actionPoints = 120;
    inDungeon = 0;
    std::memset(skills, 0, sizeof skills);
    std::memset(skillEnabled, 0, sizeof skillEnabled);
    std::memset(skillUses, 0, sizeof skillUses);
    std::memset(buffTurns, 0, sizeof buffTurns);
    std::memset(buffAmount, 0, sizeof buffAmount);
    std::memset(buffKind, 0, sizeof buffKind);
    fieldPanel = dungeonPanel = tableIndex = 0;
    // With skillTable cleared, commands 3-9 resolve to the empty skill until a table is set again.
    skillTable = nullptr;
}

void CharacterRecord::SetAll(const char* newName, int32_t newMaxHp, int32_t newMaxMp, int32_t newAttack,
                             int32_t newDefence, int32_t newMagicDefence, int32_t newAgility, int32_t newMagic,
                             int32_t newCritical, int32_t newCommand, int32_t newSprite, int32_t newGold,
                             int32_t newExp, int32_t newLevel, int32_t newNextExp, int32_t newWeapon,
                             int32_t newAccessory, int32_t newSpare, int32_t newTroopType, int32_t newTroopCount,
                             int32_t newActionPoints)
{
    Set(newName, newMaxHp, newMaxMp, newAttack, newDefence, newMagicDefence, newAgility, newMagic, newCritical,
        newCommand, newSprite, newGold);
    exp = newExp;
    level = newLevel;
    nextExp = newNextExp;
    weapon = newWeapon;
    accessory = newAccessory;
    spare = newSpare;
    troopType = newTroopType;
    troopCount = newTroopCount;
    actionPoints = curActionPoints = newActionPoints;
}

bool CharacterRecord::ParseCharacterLine(char* line)
{
    Reset();
    FieldCursor cursor(line);
    char* text = cursor.Required();
    if (!text)
        return false;
    SetName(text);
    // The name, these twenty numbers and skills[6] make the 22 required columns. The hp and mp
    // columns set only maxHp and maxMp, so hp and mp stay 0 from Reset.
    int32_t* const numbers[] = {&maxHp,  &maxMp, &attack, &defence,   &magicDefence, &agility,  &magic,
                                &critical, &command, &sprite, &gold,   &exp,          &spare,    &troopType,
                                &skills[0], &skills[1], &skills[2], &skills[3], &skills[4], &skills[5]};
    if (!ReadRequired(cursor, numbers, 20))
        return false;
    skills[6] = ReadInt(cursor.Last());
    weapon = 0;
    accessory = 0;
    actionPoints = 120;
    // Each optional column is read only when a comma followed the one before. After skills[6],
    // ",7" sets level 7 while nextExp and troopCount stay 0; a bare trailing comma reads an empty
    // field and sets level to 0.
    int32_t* const optional[] = {&level, &nextExp, &troopCount};
    for (int32_t* field : optional) {
        if (!cursor.HasMore())
            break;
        *field = ReadInt(cursor.Last());
    }
    return true;
}

void CharacterRecord::CopyFromTableRow(const CharacterRecord& row)
{
    SetAll(row.name, row.maxHp, row.maxMp, row.attack, row.defence, row.magicDefence, row.agility, row.magic,
           row.critical, row.command, row.sprite, row.gold, row.exp, row.level, row.nextExp, row.weapon,
           row.accessory, row.spare, row.troopType, row.troopCount, row.actionPoints);
    // SetAll takes no arrays, so skills and skillEnabled are copied here.
    std::memcpy(skills, row.skills, sizeof skills);
    std::memcpy(skillEnabled, row.skillEnabled, sizeof skillEnabled);
}

const SkillRecord& CharacterRecord::CommandSkill(int32_t command) const
{
    // Commands 3 to 9 map to skills[0] to skills[6]: command 5 reads skills[2].
    if (command >= 3 && command <= 9) {
        int32_t row = skills[command - 3];
        if (row < 0)
            row = 0;
        // A record without a skillTable, or a row the table lacks, gets the shared empty skill
        // rather than a null reference.
        const SkillRecord* skill = skillTable ? TableRow(*skillTable, row) : nullptr;
        return skill ? *skill : EmptySkill();
    }
    switch (command) {
    case 1: return BuiltInSkill(BuiltInSkillRow::Defence);
    case 2: return BuiltInSkill(BuiltInSkillRow::Run);
    case 10: return BuiltInSkill(BuiltInSkillRow::Lose);
    case 11: return BuiltInSkill(BuiltInSkillRow::Item1);
    case 12: return BuiltInSkill(BuiltInSkillRow::Item2);
    case 13: return BuiltInSkill(BuiltInSkillRow::Item3);
    case 14: return BuiltInSkill(BuiltInSkillRow::Item4);
    case 15: return BuiltInSkill(BuiltInSkillRow::Item5);
    // Command 0 and any number without a case, negative ones included, use ATTACK.
    default: return BuiltInSkill(BuiltInSkillRow::Attack);
    }
}

bool DungeonFloorRecord::ParseFloorLine(char* line)
{
    Reset();
    FieldCursor cursor(line);
    // The monster columns go to temporaries and become slots only after all seven fields were
    // read, so a rejected line keeps the -1 slots Reset set.
    int32_t rows[4];
    int32_t* const numbers[] = {&rows[0], &rows[1], &rows[2], &rows[3], &encounterChance, &stepText};
    if (!ReadRequired(cursor, numbers, 6))
        return false;
    searchText = ReadInt(cursor.Last());
    for (int k = 0; k < 4; ++k)
        monsterSlot[k] = int32_t(uint32_t(rows[k]) - 1u); // wraps like the game's arithmetic
    return true;
}
