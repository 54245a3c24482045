#pragma once
#include <filesystem>
#include <string>

// When a file was last written, as local time "YYYY-MM-DD HH:MM" for a player to read (the
// slot line of the load list); empty when the file cannot be asked. Only for showing: the game
// never decides anything by it.
std::string FileWrittenAtText(const std::filesystem::path& path);
