#pragma once
#include <filesystem>
#include <string>

// When a file was last written, as local time "YYYY-MM-DD HH:MM" for a player to read (the
// slot line of the load list); empty when the file cannot be asked. Only for showing: the game
// never decides anything by it.
std::string FileWrittenAtText(const std::filesystem::path& path);

// What a game maker edits while the game plays: the name, size and write time of every file in
// the game folder's SIN, DAT and BMP folders (any letter case), as one text that changes when
// any of them does. Test play compares it to reload by itself.
std::string GameFilesStamp(const std::filesystem::path& gameFolder);
// The same for the files of one folder (the UTF-8 sources a game's scripts are made from).
std::string FolderFilesStamp(const std::filesystem::path& folder);
