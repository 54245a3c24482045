/*
 * Chooses the SoundFont path in a fixed order: the command line's, then each SDL_SOUNDFONTS entry,
 * then the installed candidates, taking the first that is readable.
 */
#include "platform/SoundFontLookup.h"

#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool ReadableFile(const fs::path& path)
{
    std::error_code ec;
    // is_regular_file follows links, and the error_code form turns a bad path into false instead
    // of an exception.
    if (!fs::is_regular_file(path, ec))
        return false;
    // Opening the file shows it can actually be read, not only that it exists.
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

} // namespace

std::vector<fs::path> DebianSoundFonts(const fs::path& root)
{
    const fs::path sounds = root / "usr" / "share" / "sounds";
    return {sounds / "sf2" / "default-GM.sf2", sounds / "sf3" / "default-GM.sf3", sounds / "sf2" / "TimGM6mb.sf2"};
}

std::string FindSoundFontIn(const std::string& fromCommandLine, const std::string& sdlSoundfonts,
                            const std::vector<fs::path>& installed)
{
    // A given path is used or refused as it is; it never falls through to the other sources.
    if (!fromCommandLine.empty())
        return ReadableFile(fromCommandLine) ? fromCommandLine : std::string();
    size_t start = 0;
    while (start < sdlSoundfonts.size()) {
        // Pieces are split on ';'. Empty pieces, as in "a;;b", are skipped, and a trailing ';'
        // simply ends the loop.
        size_t end = sdlSoundfonts.find(';', start);
        if (end == std::string::npos)
            end = sdlSoundfonts.size();
        const std::string one = sdlSoundfonts.substr(start, end - start);
        if (!one.empty() && ReadableFile(one))
            return one;
        start = end + 1;
    }
    for (const fs::path& candidate : installed)
        if (ReadableFile(candidate))
            return candidate.string();
    return {};
}
