#pragma once
// The byte-level reader of script files: storage form, line ends and the engine's double-byte
// rule. The engine keeps only the texts; the translation tools also need where each line
// lies in the file.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct ScriptFileLine {
    std::string text;
    int fileLine = 1;  // the line of the file (from 1) on which this line starts
    // With offsets asked for: the file offset of every byte of text (a dropped CR has none).
    std::vector<size_t> offsets;
};

struct ScriptFile {
    bool complemented = false;
    std::vector<ScriptFileLine> lines;  // at least two
};

// Reads a script from the file's bytes as the engine does.
ScriptFile ReadScriptFile(std::string_view bytes, bool withOffsets = false);
