#pragma once
#include <string>

struct GameState;

// The first saved value that no game can reach, as "field = value" (the field named as in the
// save dump); empty when there is none. A slot holding one is refused rather than resumed
// somewhere the story never was.
std::string ImpossibleSaveValue(const GameState& state);
