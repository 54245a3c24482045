#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/GameState.h"
#include "script/ScriptEngine.h"

// A save slot is the 12764-byte little-endian image of a GameState, written and read field by
// field so that its layout does not depend on the compiler.
constexpr size_t kSaveImageSize = 12764;
constexpr size_t kCharacterBlockSize = 756;
constexpr int kSaveSlots = 4;

// Visits every saved field in file order with its name; the writer, the reader and the save
// dump all walk this one list, so they cannot disagree about the layout. The visitor has
//   Character(c)                      before the block of character c; c = -1 after the last
//   Reserved()                        a word that is written 0 and ignored when read
//   Bytes(name, char* text, size)     a zero-terminated, zero-padded text field
//   Int(name, int32_t&), Ints(name, int32_t*, count)
template <class Visitor>
void VisitSaveFields(GameState& s, Visitor& v);

std::vector<uint8_t> EncodeSaveImage(const GameState& state);
// Fills `state` from an image; false (state unchanged) unless `size` is exactly
// kSaveImageSize. Every character gets g_charSkills as its skill table.
bool DecodeSaveImage(const uint8_t* bytes, size_t size, GameState& state);

// Writes the image to `path` through the atomic writer, so a failed write leaves the previous
// file as it was. False when the file could not be written; `why` then says why in words.
bool WriteSaveFile(const std::filesystem::path& path, const GameState& state, std::string* why = nullptr);
// Reads an image file; false (state unchanged) when it is not a regular file, cannot be read
// or is not exactly kSaveImageSize bytes long. `problem`, when given, then receives one line
// naming the file and the reason.
bool ReadSaveFile(const std::filesystem::path& path, GameState& state, std::string* problem = nullptr);

// Removes what interrupted saves left in the save folder in use, for the slots and for
// `otherNames` (the game's other files there), the names in any case. Called at start-up; a
// save cleans up after its own file.
void RemoveInterruptedSaves(const std::vector<std::string>& otherNames = {});

// The folder that holds the slot files; empty (the default) means the game folder's "SAVE\"
// through GameFiles(). Set once at start-up.
void SetSaveFolder(const std::filesystem::path& folder);
std::filesystem::path SaveFolder();

// Saves into slot 0 to 3 ("CVSAVE<slot>.DAT" in the save folder, its name matched in any case). `mainScriptLine` is
// the main script's current line; the state keeps mainScriptLine - 1 as its resume line (set
// even when the save fails). On failure `problem` (when given) receives one line naming the file
// and why it was not written.
bool SaveGame(GameState& state, int32_t slot, int32_t mainScriptLine, std::string* problem = nullptr);
// The file SaveGame writes for `slot`, in whichever save folder is in use; nullopt for a slot
// outside 0 to 3 or a folder that cannot be reached.
std::optional<std::filesystem::path> SaveSlotWritePath(int32_t slot);
// Loads slot 0 to 3; a slot missing from a save folder of its own is looked for in the game
// folder's "SAVE\", where a read-only game keeps the saves it came with. On success the state is replaced and `*scriptLineOut` (when given)
// receives the stored resume line; otherwise nothing changes, and `problem` (when given) is
// left empty for a slot without a file, or receives one line naming the file and why it was
// not loaded (unreadable, the wrong size, a value no game reaches).
bool LoadGame(GameState& state, int32_t slot, int32_t* scriptLineOut, std::string* problem = nullptr);

// The same for a save file of another name in the save folder (the autosave and the quick save
// beside the game's slots), in the slot format. The read path falls back on the game folder's
// "SAVE\" as slots do; nullopt when the file is nowhere.
std::optional<std::filesystem::path> SaveFileWritePath(const std::string& fileName);
std::optional<std::filesystem::path> SaveFileReadPath(const std::string& fileName);
bool SaveGameFile(GameState& state, const std::string& fileName, int32_t mainScriptLine,
                  std::string* problem = nullptr);
bool LoadGameFile(GameState& state, const std::string& fileName, int32_t* scriptLineOut, std::string* problem = nullptr);

// Reads a save file named anywhere (--slot FILE) with every check a slot's load makes: the
// file, its size, values no game reaches and, when `mainScript` is given, a resume line past
// its end. On success the state is replaced and `*scriptLineOut` (when given) receives the
// resume line; otherwise nothing changes and `problem` (when given) receives one line naming
// the file and the reason.
bool LoadCheckedSaveFile(const std::filesystem::path& path, GameState& state, int32_t* scriptLineOut,
                         std::string* problem = nullptr, const CScriptEngine* mainScript = nullptr);

// The game's entry points: they take the main script's engine (the one loaded from
// "main.sin"), whatever engine is running. SaveGame stores GetCurrentLine() - 1; LoadGame
// refuses a stored line past the script's end and moves the engine to the stored line on success.
bool SaveGame(GameState& state, int32_t slot, CScriptEngine& mainScript, std::string* problem = nullptr);
bool LoadGame(GameState& state, int32_t slot, CScriptEngine& mainScript, std::string* problem = nullptr);
bool SaveGameFile(GameState& state, const std::string& fileName, CScriptEngine& mainScript,
                  std::string* problem = nullptr);
bool LoadGameFile(GameState& state, const std::string& fileName, CScriptEngine& mainScript,
                  std::string* problem = nullptr);

template <class Visitor>
void VisitSaveFields(GameState& s, Visitor& v)
{
    for (int i = 0; i < kGameCharacters; ++i) {
        CharacterRecord& c = s.characters[i];
        v.Character(i);
        v.Reserved(); // once the record's dispatch pointer; meaningless in a file
        v.Bytes("name", c.name, sizeof c.name);
        v.Int("hp", c.hp);
        v.Int("maxHp", c.maxHp);
        v.Int("mp", c.mp);
        v.Int("maxMp", c.maxMp);
        v.Int("attack", c.attack);
        v.Int("defence", c.defence);
        v.Int("magicDefence", c.magicDefence);
        v.Int("agility", c.agility);
        v.Int("magic", c.magic);
        v.Int("critical", c.critical);
        v.Int("command", c.command);
        v.Int("curAttack", c.curAttack);
        v.Int("curDefence", c.curDefence);
        v.Int("curMagicDefence", c.curMagicDefence);
        v.Int("curAgility", c.curAgility);
        v.Int("initiative", c.initiative);
        v.Int("curMagic", c.curMagic);
        v.Int("curCritical", c.curCritical);
        v.Int("curCommand", c.curCommand);
        v.Int("sprite", c.sprite);
        v.Int("gold", c.gold);
        v.Int("reserved", c.reserved);
        v.Int("exp", c.exp);
        v.Int("level", c.level);
        v.Int("nextExp", c.nextExp);
        v.Int("weapon", c.weapon);
        v.Int("accessory", c.accessory);
        v.Int("spare", c.spare);
        v.Int("troopType", c.troopType);
        v.Int("troopCount", c.troopCount);
        v.Int("actionPoints", c.actionPoints);
        v.Int("curActionPoints", c.curActionPoints);
        v.Int("inDungeon", c.inDungeon);
        v.Ints("skills", c.skills, kCharacterSkills);
        v.Ints("skillEnabled", c.skillEnabled, kCharacterSkills);
        v.Ints("skillUses", c.skillUses, kCharacterSkills);
        v.Ints("buffTurns", c.buffTurns, kCharacterBuffs);
        v.Ints("buffAmount", c.buffAmount, kCharacterBuffs);
        v.Ints("buffKind", c.buffKind, kCharacterBuffs);
        v.Int("fieldPanel", c.fieldPanel);
        v.Int("dungeonPanel", c.dungeonPanel);
        v.Int("tableIndex", c.tableIndex);
        v.Reserved(); // once the skill table pointer; always g_charSkills
    }
    v.Character(-1);
    v.Ints("troopStock", s.troopStock, 6);
    v.Ints("present4to7", s.present4to7, 4);
    v.Ints("present8to11", s.present8to11, 4);
    v.Ints("present0to3", s.present0to3, 4);
    v.Ints("itemOwned", s.itemOwned, 12);
    v.Ints("weaponOwned", s.weaponOwned, 39);
    v.Ints("accessoryOwned", s.accessoryOwned, 39);
    v.Int("scriptLine", s.scriptLine);
    v.Ints("kingdomValues", s.kingdomValues, 5);
    v.Int("deepestFloor", s.deepestFloor);
    v.Int("floor", s.floor);
    v.Int("week", s.week);
    v.Int("battleLost", s.battleLost);
    v.Ints("scriptFlags", s.scriptFlags, 19);
    v.Ints("guestPresent", s.guestPresent, 4);
    v.Ints("facilityFlags", s.facilityFlags, 8);
    v.Ints("researchFlags", s.researchFlags, 18);
}
