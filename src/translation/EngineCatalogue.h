#pragma once
// The engine's own catalogues (texts/<language>.po in the source tree), shipped beside the
// program and read at start-up with the PO reader the translations use. glibc's gettext would
// need the player's locale installed, which a headless box often lacks; these are read by path.

#include <filesystem>
#include <string>
#include <vector>

// Where the catalogues are: PREFIX/share/corvan/texts for PREFIX/bin/corvan (installed, or the
// build's own tree, where build/bin/corvan finds build/share/corvan/texts).
std::filesystem::path EngineTextsFolder(const std::string& exePath);

// Installs FOLDER/<language>.po as the engine's texts (fuzzy and empty entries show the
// source words). False, with "FILE:LINE: what" in `problems`, when it cannot be read.
bool LoadEngineTexts(const std::string& language, const std::filesystem::path& folder,
                     std::vector<std::string>& problems);
