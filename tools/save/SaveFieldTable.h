#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/GameState.h"

// Every field of a slot with the name people use for it, in file order: the save dump prints
// this table and `save set` looks names up in it, so both always speak of the same fields.
struct SaveField {
    enum class Kind { Int, Ints, Text };

    int character;       // 0 to 15 for a character's field, -1 for the kingdom's
    const char* name;    // as the record names it: "hp", "kingdomValues"
    Kind kind;
    int32_t* ints;       // Int: one value; Ints: `count` values
    int count;
    char* text;          // Text: a zero-terminated field of `size` bytes
    size_t size;
};

std::vector<SaveField> SaveFieldTable(GameState& state);

// One assignment of `save set`: "week=3", "kingdomValues.0=5000", "char.2.hp=10",
// "char.2.skills.0=4", "char.2.name=Arn" (UTF-8, stored as code page 936); the dump's spelling
// "char 2 hp=10"; a numbered script variable "flag.114=1" (or "114=1") sets the field it designates. Returns an empty
// string when the value was stored, otherwise why it was refused (the state is then unchanged).
std::string SetSaveField(std::vector<SaveField>& table, const std::string& assignment);
