#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "data/DataRecords.h"

// Fixed tables that tie the game's numbers to file names, display names and script labels.
// Bitmap names are under "BMP\", save names under "SAVE\". Display names are code page 936
// bytes, drawn unchanged.

extern const std::array<const char*, 35> g_faceBitmaps;           // by face number
extern const std::array<const char*, 35> g_speakerNames;          // by face number; 0 is none
extern const std::array<const char*, 4> g_saveFileNames;          // by save slot
extern const std::array<const char*, 3> g_battleBackgrounds;      // dungeon, wall, castle
extern const std::array<const char*, 13> g_battleCommandPanelBitmaps; // by battle command panel
extern const std::array<const char*, 14> g_commandMenuBitmaps;    // by command menu
extern const std::array<const char*, 6> g_equipmentListBitmaps;   // weapons of rulers 0-2, then accessories
extern const std::array<const char*, 12> g_statusWindowBitmaps;   // by character 0-11
extern const std::array<const char*, 2> g_messageWindowBitmaps;   // left, right
extern const std::array<const char*, 7> g_troopTypeNames;         // by troopType
extern const std::array<const char*, 75> g_battleSpriteBitmaps;   // by a record's sprite
// Promotion-script labels of the command menus: [menu][button - 1]. An empty key also
// disables its button.
extern const std::array<std::array<const char*, 10>, 14> g_commandKeys;
extern const std::array<const char*, 16> g_battleCommandKeys;      // by battle command

// Checked access to any of the string tables above: "" when the table has no such row.
template <size_t N>
const char* ConstantRow(const std::array<const char*, N>& table, int64_t row)
{
    return row >= 0 && row < int64_t(N) ? table[size_t(row)] : "";
}

// The command key of menu `menu`, button `button` (1 to 10); "" for none or out of range.
const char* CommandKey(int32_t menu, int32_t button);
// Whether button `button` (1 to 10) of command menu `menu` reacts: its key is not empty.
bool CommandButtonEnabled(int32_t menu, int32_t button);
// The battle-script label for `character` using battle command `command`: name + "_" + key.
std::string BattleCommandLabel(const CharacterRecord& character, int32_t command);
// "SAVE\" + the slot's file name; "" for a slot outside 0 to 3.
std::string SaveSlotPath(int32_t slot);

// The nine built-in skill rows of the fixed battle commands.
enum class BuiltInSkillRow { Attack, Defence, Run, Lose, Item1, Item2, Item3, Item4, Item5 };
const SkillRecord& BuiltInSkill(BuiltInSkillRow row);
