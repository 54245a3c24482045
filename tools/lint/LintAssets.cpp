// Pictures, music and sounds: named ones exist, their content can be used, names do not clash.
#include "lint/Linter.h"

#include <algorithm>
#include <cstring>
#include <cctype>
#include <map>
#include <set>

#include "audio/WaveFile.h"
#include "data/ConstantTables.h"
#include "data/DataTables.h"
#include "data/GameState.h"
#include "data/TableCheck.h"
#include "gfx/BitmapLoader.h"
#include "modes/BootMode.h"
#include "platform/FileLookup.h"
#include "platform/FileReader.h"
#include "platform/MidiCheck.h"
#include "platform/headless/MidiLength.h"
#include "script/ScriptEngine.h"

namespace lint {

// Reports a named asset the game cannot use. A path that leaves the folder is refused outright; a
// path that is not found is reported as absent, or as unreadable when its top folder is the cause.
// Nothing is reported when the file exists.
void Linter::CheckAsset(const std::string& file, int line, const char* kind, const std::string& gamePath)
{
    // SplitGamePath yields nothing for a path that escapes the game folder, so such a path is
    // reported without looking it up.
    if (!FileLookup::SplitGamePath(gamePath)) {
        Report(file, line, std::string(kind) + " " + Quoted(gamePath) + " leaves the game folder and is refused");
        return;
    }
    if (Exists(gamePath))
        return;
    // An empty reason means the folder reads, or the path has no folder part, so the file is
    // simply absent.
    const std::string unreadable = UnreadableFolderOf(gamePath);
    Report(file, line, std::string(kind) + " " + Quoted(gamePath) +
                           (unreadable.empty() ? " is not in the game folder" : " cannot be read: " + unreadable));
}

void Linter::CheckContent(const std::string& gamePath, const fs::path& real)
{
    // m_checkedContent remembers real paths already examined, so a file named from many places is
    // read and reported only once.
    if (!m_checkedContent.insert(real).second)
        return;
    const std::string shown = Shown(gamePath);
    // Lowercasing lets ".BMP" and ".bmp" take the same branch.
    std::string ext = real.extension().string();
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    std::optional<std::string> fault;
    std::vector<uint8_t> bytes;
    if (ext == ".bmp") {
        // The problem's shows flag separates a picture that displays at a heavy cost from one that
        // cannot display at all.
        if (const std::optional<PictureProblem> problem = PictureFault(real))
            fault = (problem->shows ? "picture that shows but costs the game dearly: "
                                    : "picture the game cannot show: ") + problem->why;
    } else if (ext == ".mid") {
        // Reading stops at kMaxMidiFileBytes, and a failed read reports its own reason as the
        // fault.
        const FileReadResult read = ReadRegularFile(real, kMaxMidiFileBytes, bytes);
        if (!read.Ok())
            fault = read.why;
        else if (!MidiLengthMs(bytes)) {
            // When the bytes yield no MIDI length, their magic may name another music format for a
            // clearer message; an empty kind keeps the generic wording.
            const std::string kind = MusicKindByMagic(bytes);
            fault = kind.empty() ? "music that does not parse as a MIDI file; nothing plays"
                                 : "music that is not a MIDI file: this is " + kind + " data; nothing plays";
        } else if (const std::optional<std::vector<uint8_t>> standard = StandardMidi(bytes); !standard) {
            // Bytes that have a length must still convert to a standard MIDI file, which the
            // synthesizer check then takes.
            fault = "music that does not parse as a MIDI file; nothing plays";
        } else if (const std::optional<std::string> refusal = SynthRefusal(*standard)) {
            fault = "music the synthesizer refuses (" + *refusal + "); nothing plays";
        }
    } else if (ext == ".wav") {
        const FileReadResult read = ReadRegularFile(real, kMaxWaveFileBytes, bytes);
        std::string why;
        if (!read.Ok())
            fault = read.why;
        else if (!ParseWave(bytes, &why))
            fault = "sound that does not parse as a wave file (" + why + "); nothing plays";
    } else {
        // Other extensions are only opened as regular files and closed at once; an open failure
        // supplies the fault.
        FileReadResult opened;
        if (std::FILE* file = OpenRegularFile(real, opened))
            std::fclose(file);
        else
            fault = opened.why;
    }
    if (fault)
        Report(shown, 1, *fault);
}

// Reports files in the root or in one of its direct subfolders whose names differ only in letter
// case. Each clash group gives one finding, placed at its first name.
void Linter::CheckCaseClashes()
{
    std::vector<fs::path> folders{m_files.Root()};
    std::error_code ec;
    // An iteration error ends the scan with the folders found so far; deeper subfolders are never
    // visited.
    for (fs::directory_iterator d(m_files.Root(), ec), end; !ec && d != end; d.increment(ec))
        if (d->is_directory(ec))
            folders.push_back(d->path());
    for (const fs::path& folder : folders)
        for (const std::vector<std::string>& names : m_files.CaseClashes(folder)) {
            // Folders are looked up by the game's own spelling ("MUSIC\\"): only files clash.
            if (fs::is_directory(folder / names.front(), ec))
                continue;
            std::string others;
            // Example: the names {"A.BMP","a.bmp","A.bmp"} give others "a.bmp, A.bmp", and the
            // finding is placed at A.BMP.
            for (size_t i = 1; i < names.size(); ++i)
                others += (i > 1 ? ", " : "") + names[i];
            fs::path rel = fs::relative(folder / names.front(), m_files.Root(), ec);
            Report(rel.generic_string(), 1,
                   "differs only in letter case from " + others +
                       "; the game takes the one a name spells exactly, else " + names.front());
        }
}


// Reports missing or unreadable assets that the modes load by fixed names, whether or not any
// script mentions them.
void Linter::CheckFixedAssets()
{
    for (const std::string& picture : BootPictureFiles())
        if (!Exists(picture))
            Report(Shown(picture), 1, "picture " + Absent(picture) + ": the boot loads it");
    if (!Exists(kTitlePicture))
        Report(Shown(kTitlePicture), 1, "picture " + Absent(kTitlePicture) + ": the title shows it");
    if (!Exists(kSelectSound))
        Report(Shown(kSelectSound), 1, "sound " + Absent(kSelectSound) + ": every click plays it");
    // Mode music and battle backgrounds are stored as bare file names, so the folder prefix is
    // added here in the game's spelling.
    for (const char* music : kModeMusic)
        if (!Exists(std::string("MUSIC\\") + music))
            Report(Shown(std::string("MUSIC\\") + music), 1,
                   "music " + Absent(std::string("MUSIC\\") + music) + ": a mode plays it");
    for (const char* background : g_battleBackgrounds)
        if (!Exists(std::string("BMP\\") + background))
            Report(Shown(std::string("BMP\\") + background), 1,
                   "picture " + Absent(std::string("BMP\\") + background) + ": battles are fought on it");
    // The status screen shows the first twelve characters that have a table row.
    for (size_t c = 0; c < g_statusWindowBitmaps.size() && c < g_characters.size(); ++c) {
        const std::string picture = std::string("BMP\\") + g_statusWindowBitmaps[c];
        // Absent tells a missing picture apart from one inside an unreadable folder.
        if (!Exists(picture))
            Report(Shown(picture), 1,
                   "picture " + Absent(picture) + ": the status screen shows it for character " + std::to_string(c));
    }
}

} // namespace lint
