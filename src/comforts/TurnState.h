#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "data/GameState.h"

// Where the command turn stood when the quick save or the autosave was written: the slot format
// keeps only the game state, so a load restarts the turn at the first ruler. This file beside the
// save keeps the rest, so our own saves resume the turn exactly. The game's three slots keep the
// game's rule and get none.
struct TurnState {
    int32_t ruler = 0;         // whose action was next (0 to 2)
    int32_t castleBattle = 0;  // script variable 170, which no save keeps
};

// "CVQUICK.DAT" -> "CVQUICK.DAT.turn".
std::string TurnStateFileName(const std::string& saveFileName);

// The file's text for `turn`, bound to the save written with `state` (the save's image is
// fingerprinted, so a turn file left from an older save is not taken for a newer one).
std::string EncodeTurnState(const TurnState& turn, const GameState& state);
// The turn in `text` when it is of this version, well formed and bound to `state`; nullopt
// otherwise (the save then loads as a slot does).
std::optional<TurnState> DecodeTurnState(const std::string& text, const GameState& state);

// Writes the turn file beside the save `saveFileName` in the save folder (through the atomic
// writer); false with `problem` naming the file and why.
bool WriteTurnState(const std::string& saveFileName, const TurnState& turn, const GameState& state,
                    std::string* problem = nullptr);
// Reads the turn file of `saveFileName` for the save just loaded as `state`; nullopt when there
// is none or it does not belong to that save (a bad one is named on stderr).
std::optional<TurnState> ReadTurnState(const std::string& saveFileName, const GameState& state);
