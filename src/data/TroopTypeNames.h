#pragma once
// The troop types' names as the status screen shows them: the engine's own names, or the
// translation's when one is installed. The rules never read these; they count troops by type.

#include <cstdint>
#include <string>

inline constexpr int kTroopTypeCount = 7;

// The name shown for troop type `type`; "" past the table's end.
const char* TroopTypeName(int64_t type);
// The engine's own name, whatever is shown: the key a translation is looked up by.
const char* OriginalTroopTypeName(int type);
// Shows `name` for `type` instead of the engine's own; an empty name goes back to it.
void ShowTroopTypeNameAs(int type, std::string name);
