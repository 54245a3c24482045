#pragma once
#include <filesystem>
#include <string>
#include <vector>

// An error is something the game gets wrong as the folder stands; a warning is a line the game
// ignores or a note on style, which the game plays as intended.
enum class LintSeverity { Error, Warning };

// One problem found in a game folder: where it is (a path relative to the folder, with '/',
// and a 1-based line), what is wrong and how much it matters.
struct LintFinding {
    std::string file;
    int line = 1;
    std::string message;
    LintSeverity severity = LintSeverity::Error;
};

// Checks a game folder the way its scripts and tables will be used: the labels the modes build,
// the jump and choice targets of the scripts, the pictures, music and sounds named anywhere,
// the numbered variables scripts assign, and table cells that refer to other tables' rows.
// Loads the folder's tables into the program-wide tables (and sets the game folder) as it goes.
std::vector<LintFinding> LintGameFolder(const std::filesystem::path& folder);
