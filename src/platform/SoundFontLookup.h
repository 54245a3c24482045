#pragma once
#include <filesystem>
#include <string>
#include <vector>

// Debian's General MIDI SoundFonts in the order the game tries them, under `root` ("/" on a
// real system): the sf2 and sf3 alternatives that any GM SoundFont package points at, then
// timgm6mb-soundfont's own file.
std::vector<std::filesystem::path> DebianSoundFonts(const std::filesystem::path& root = "/");

// The SoundFont to use: `fromCommandLine` when given (an unreadable one gives "", it is not
// silently replaced), else the first readable entry of `sdlSoundfonts` (';'-separated, as
// SDL_mixer reads SDL_SOUNDFONTS), else the first readable one of `installed`; "" when none.
// Readable means a regular file (after links) that opens: a dangling alternative is skipped.
std::string FindSoundFontIn(const std::string& fromCommandLine, const std::string& sdlSoundfonts,
                            const std::vector<std::filesystem::path>& installed);
