#pragma once
// Where --lang finds its catalogues: a folder path as given, or the name of one of the game's
// own translations in GAME/lang/ ("--lang en" for GAME/lang/en), so a game can ship them.

#include <filesystem>
#include <optional>
#include <string>

// The folder `lang` names, or nothing when it names none. A bare name that is also a folder
// in the working directory means that folder, as any path does.
std::optional<std::filesystem::path> FindLanguageFolder(const std::string& lang,
                                                        const std::filesystem::path& gameFolder);
