/*
 * Shows one character's status and keeps the character's current values in step with its
 * equipment. RecomputeCurrentValues restarts each current value from its base and adds the
 * weapon's and accessory's bonuses. DrawAt runs it on every draw, so drawing writes the character
 * record. It then draws the equipment names, the troop name and count, and the thirteen values
 * listed in kStatusValues. Reset places the panel at (220, 20) and adds its four cells.
 */
#include "gfx/StatusPanel.h"

#include "data/TroopTypeNames.h"
#include "data/ConstantTables.h"
#include "data/DataTables.h"
#include "data/WrapArithmetic.h"
#include "gfx/DigitDrawing.h"
#include "gfx/WindowFrame.h"

namespace {

void AddEquipment(CharacterRecord& c, const UnitRecord* item)
{
    if (!item)
        return;
    // Bonuses are added to the current values, so the weapon's and the accessory's stack.
    c.curAttack = WrapAdd(c.curAttack, item->attack);
    c.curDefence = WrapAdd(c.curDefence, item->defence);
    c.curAgility = WrapAdd(c.curAgility, item->agility);
    c.curMagic = WrapAdd(c.curMagic, item->magic);
    c.curCritical = WrapAdd(c.curCritical, item->critical);
    c.curCommand = WrapAdd(c.curCommand, item->command);
}

// A member pointer with a digit position, so one loop draws every value.
struct StatusValue {
    int32_t CharacterRecord::*field;
    int dx;
    int dy;
};

// Left edge of each value's four digit places, relative to the panel.
constexpr StatusValue kStatusValues[] = {
    {&CharacterRecord::level, 133, 396},     {&CharacterRecord::exp, 133, 428},
    {&CharacterRecord::nextExp, 133, 460},   {&CharacterRecord::curAttack, 133, 492},
    {&CharacterRecord::curDefence, 133, 524}, {&CharacterRecord::maxHp, 285, 428},
    {&CharacterRecord::hp, 285, 460},        {&CharacterRecord::curAgility, 285, 492},
    {&CharacterRecord::curMagic, 285, 524},  {&CharacterRecord::maxMp, 437, 428},
    {&CharacterRecord::mp, 437, 460},        {&CharacterRecord::curCritical, 437, 492},
    {&CharacterRecord::curCommand, 437, 524},
};

}  // namespace

void RecomputeCurrentValues(CharacterRecord& c)
{
    // Starting again from the base values keeps repeated calls from adding the bonuses twice.
    c.curAttack = c.attack;
    c.curDefence = c.defence;
    c.curAgility = c.agility;
    c.curMagic = c.magic;
    c.curCritical = c.critical;
    c.curCommand = c.command;
    // A row the tables do not have adds nothing.
    if (c.weapon > 0)
        AddEquipment(c, WeaponOf(c));
    if (c.accessory > 0)
        AddEquipment(c, AccessoryOf(c));
}

void CStatusPanel::Reset()
{
    CButtonPanel::Reset();
    x = 220;
    y = 20;
    for (int i = 0; i < kStatusWindowCells; ++i)
        AddCell(i);
}

void CStatusPanel::DrawAt(int, int)
{
    BlitWindow(*this, x, y);
    // The picture is blitted even without a character; only the values are skipped.
    if (!character || !display)
        return;
    CharacterRecord& c = *character;
    RecomputeCurrentValues(c);
    // A name is drawn only for a positive equipment number whose table row exists.
    if (const UnitRecord* weapon = c.weapon > 0 ? WeaponOf(c) : nullptr)
        DrawTextInRect(weapon->name, Rect{x + 144, y + 278, x + 280, y + 306}, 0, 14);
    if (const UnitRecord* accessory = c.accessory > 0 ? AccessoryOf(c) : nullptr)
        DrawTextInRect(accessory->name, Rect{x + 144, y + 311, x + 280, y + 339}, 0, 14);
    // The troop line shows only for a non-negative troop type and a positive command, with the
    // count in six digits.
    if (c.troopType >= 0 && c.command > 0) {
        DrawTextInRect(TroopTypeName(c.troopType), Rect{x + 145, y + 133, x + 281, y + 161}, 0, 20);
        DrawStatusNumber(*display, c.troopCount, x + 143, y + 165, 6);
    }
    // Each value gets four digit places at its own offset from the panel.
    for (const StatusValue& v : kStatusValues)
        DrawStatusNumber(*display, c.*v.field, x + v.dx, y + v.dy, 4);
}

void CStatusPanel::Draw()
{
    DrawAt(x, y);
}

bool CStatusPanel::AddCell(int i)
{
    if (i < 0 || i >= kStatusWindowCells)
        return false;
    return AppendCell(StatusWindowCell(i));
}
