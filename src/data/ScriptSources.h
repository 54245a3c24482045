#pragma once
// Scripts written in UTF-8 and the game's scripts made from them: the conversion that refuses
// any line the script reader would misread or code page 936 cannot hold, used by
// `corvan-tool sin to-game` and again by test play when it reloads a game built from sources.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// One UTF-8 script as the game's bytes; nothing when a line is refused. Each refusal is added to
// `problems` as "SHOWN:LINE: why and what to write instead".
std::optional<std::string> ConvertScriptSource(const std::string& shown, std::string text,
                                               std::vector<std::string>& problems);

// A .sin file into a file (or into a folder), or every .sin of a folder into a folder: all or
// nothing. A folder converted from a folder records its source there, for ScriptSourceOf.
bool ConvertScriptFolder(const std::filesystem::path& src, const std::filesystem::path& dst,
                         std::vector<std::string>& problems);

// The source folder the scripts of `sinFolder` were last converted from; nothing when they were
// not built from sources (or the sources are gone).
std::optional<std::filesystem::path> ScriptSourceOf(const std::filesystem::path& sinFolder);
