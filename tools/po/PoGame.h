#pragma once
// What the po subcommands share: the game's scripts as the tool finds them, and their texts
// as template entries.

#include <filesystem>
#include <string>
#include <vector>

#include "translation/PoFile.h"
#include "translation/ScriptTexts.h"

struct ScriptSource {
    std::string name;  // "main": catalogue and template names
    std::filesystem::path path;
};

// Every .sin file of the game's SIN folder (names in any case), by name. Two files whose
// names differ only in case would share one catalogue: they go to `problems` and are left out.
// The code points of UTF-8 text (a cut-short sequence at the end gives what it holds).
std::u32string CodePointsOf(const std::string& utf8);

bool FindScripts(const std::string& gameDir, std::vector<ScriptSource>& scripts, std::vector<std::string>& problems);
// FindScripts, then makes `outDir` when it is missing; false (said on stderr) when either fails.
bool FindScriptsAndFolder(const std::string& gameDir, const std::string& outDir, std::vector<ScriptSource>& scripts,
                          std::vector<std::string>& problems);

// A script as the game reads it: a regular file of a script's size, else the reason it is not.
std::string ReadScriptBytes(const std::filesystem::path& path, std::string& bytes);

// One script's texts, with what a translator needs to know about each.
struct ScriptCatalogueTexts {
    ScriptFile file;
    std::vector<ScriptText> texts;
    std::vector<std::string> contexts;
    std::vector<std::string> msgids;  // UTF-8
};
ScriptCatalogueTexts CatalogueTextsOf(const std::string& bytes, const std::string& fileName);

// The template entries of a script; a text that is not valid code page 936 is left out and
// named in `problems` as "PATH:LINE: what".
std::vector<PotEntry> TemplateOf(const ScriptCatalogueTexts& texts, const std::string& fileName,
                                 const std::string& path, std::vector<std::string>& problems);

// The template of the tables' names and the speakers' names ("tables.pot"); empty when the
// game has neither.
std::vector<PotEntry> TableTemplate(const std::string& gameDir, std::vector<std::string>& problems);

// The header of the game's templates: the project is the game folder's name.
PotHeader TemplateHeader(const std::string& gameDir);

// The @name@ references of a text, in order.
std::vector<std::string> PlaceholdersOf(const std::string& text);

void PrintAll(const std::vector<std::string>& lines);
