#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "data/GameState.h"
#include "script/ScriptEngine.h"

// A save slot is the 12764-byte little-endian image of a GameState, written and read field by
// field so that its layout does not depend on the compiler.
constexpr size_t kSaveImageSize = 12764;
constexpr size_t kCharacterBlockSize = 756;
constexpr int kSaveSlots = 4;

std::vector<uint8_t> EncodeSaveImage(const GameState& state);
// Fills `state` from an image; false (state unchanged) unless `size` is exactly
// kSaveImageSize. Every character gets g_charSkills as its skill table.
bool DecodeSaveImage(const uint8_t* bytes, size_t size, GameState& state);

// Writes the image to `path` through a temporary file in the same folder that is flushed and
// renamed over it, so a failed write leaves the previous file as it was. Creates missing
// folders. False when the file could not be written.
bool WriteSaveFile(const std::filesystem::path& path, const GameState& state);
// Reads an image file; false (state unchanged) when it cannot be read or is not exactly
// kSaveImageSize bytes long; a refused size is reported on stderr with the file name.
bool ReadSaveFile(const std::filesystem::path& path, GameState& state);

// Saves into slot 0 to 3 ("SAVE\CVSAVE<slot>.DAT" through GameFiles()). `mainScriptLine` is
// the main script's current line; the state keeps mainScriptLine - 1 as its resume line (set
// even when the save fails).
bool SaveGame(GameState& state, int32_t slot, int32_t mainScriptLine);
// Loads slot 0 to 3. On success the state is replaced and `*scriptLineOut` (when given)
// receives the stored resume line; otherwise nothing changes.
bool LoadGame(GameState& state, int32_t slot, int32_t* scriptLineOut);

// The game's entry points: they take the main script's engine (the one loaded from
// "main.sin"), whatever engine is running. SaveGame stores GetCurrentLine() - 1; LoadGame
// moves the engine to the stored line (clamped by the engine) on success.
bool SaveGame(GameState& state, int32_t slot, CScriptEngine& mainScript);
bool LoadGame(GameState& state, int32_t slot, CScriptEngine& mainScript);
