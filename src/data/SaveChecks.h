#pragma once
#include <string>

struct GameState;

// The first saved value that no game can reach, as "field = value" (the field named as in the
// save dump); empty when there is none. A slot holding one is refused rather than resumed
// somewhere the story never was.
std::string ImpossibleSaveValue(const GameState& state);

// The save's resume line when it lies past the main script's `mainScriptLines` lines, as
// "scriptLine = N, past the end of main.sin (M lines)"; empty when it lies within. A save like
// that would resume on the script's last line and fall back to the title at once.
std::string ScriptLinePastItsScript(const GameState& state, int mainScriptLines);
