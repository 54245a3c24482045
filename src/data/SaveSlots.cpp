/*
 * Turns a GameState into a fixed-size little-endian image and back, and routes slot files and
 * named save files to the save folder in use. ImageWriter and ImageReader are two visitors for
 * VisitSaveFields, so encoding and decoding walk the same field list. A save sets the resume line,
 * writes the file atomically and, when the game folder is in use, invalidates its cached listing.
 * A load reads the file, checks its size and decodes into a copy. It then runs the
 * impossible-value and script-length checks before replacing the caller's state. The save folder
 * is a mutex-guarded global; an empty one means the game folder's SAVE through GameFiles().
 */
#include "data/SaveSlots.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <system_error>

#include "data/AtomicFile.h"
#include "data/ConstantTables.h"
#include "data/DataTables.h"
#include "data/SaveChecks.h"
#include "platform/FileLookup.h"
#include "platform/FileReader.h"

namespace {

// Appends each value in visit order; field names are ignored and Character markers do nothing.
class ImageWriter {
public:
    explicit ImageWriter(std::vector<uint8_t>& out) : m_out(out) {}
    void Character(int) {}
    void Int(const char*, int32_t value) { Put(value); }
    void Ints(const char*, const int32_t* values, int count)
    {
        for (int i = 0; i < count; ++i)
            Put(values[i]);
    }
    void Reserved() { Put(0); }
    // Text is written up to its terminator and zero-padded.
    void Bytes(const char*, const char* text, size_t size)
    {
        // strnlen stops at `size`, so a 3-character text in a 16-byte field writes 3 bytes and
        // then 13 zeros, and an unterminated field is written whole.
        size_t length = strnlen(text, size);
        m_out.insert(m_out.end(), text, text + length);
        m_out.insert(m_out.end(), size - length, 0);
    }

private:
    void Put(int32_t value)
    {
        // Shifting the unsigned value keeps negative numbers defined: -1 is written as FF FF FF
        // FF.
        uint32_t u = uint32_t(value);
        for (int i = 0; i < 4; ++i)
            m_out.push_back(uint8_t(u >> (8 * i)));
    }

    std::vector<uint8_t>& m_out;
};

// Reads at a position that only grows and does no bounds checks of its own, so it needs a buffer
// of at least kSaveImageSize bytes; DecodeSaveImage checks the size before creating one.
class ImageReader {
public:
    explicit ImageReader(const uint8_t* in) : m_in(in) {}
    void Character(int) {}
    void Int(const char*, int32_t& value)
    {
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= uint32_t(m_in[m_pos + i]) << (8 * i);
        value = int32_t(u);
        m_pos += 4;
    }
    void Ints(const char* name, int32_t* values, int count)
    {
        for (int i = 0; i < count; ++i)
            Int(name, values[i]);
    }
    void Reserved() { m_pos += 4; }
    // A name that fills its field without a terminator loses its last byte.
    void Bytes(const char*, char* text, size_t size)
    {
        std::memcpy(text, m_in + m_pos, size);
        text[size - 1] = 0;
        m_pos += size;
    }

private:
    const uint8_t* m_in;
    size_t m_pos = 0;
};

// Guards g_saveFolder, which SetSaveFolder writes and every save path lookup reads.
std::mutex g_saveFolderLock;
std::filesystem::path g_saveFolder;

// The slot's file name without the "SAVE\" folder; "" for a slot outside the table.
std::string SlotFileName(int32_t slot)
{
    std::string gamePath = SaveSlotPath(slot);
    // SaveSlotPath gives "SAVE\" followed by the name; the name starts after the first backslash.
    size_t cut = gamePath.find('\\');
    return cut == std::string::npos ? std::string() : gamePath.substr(cut + 1);
}

std::string Reason(const std::filesystem::path& path, const std::string& why)
{
    return path.string() + ": " + why;
}

} // namespace

std::vector<uint8_t> EncodeSaveImage(const GameState& state)
{
    std::vector<uint8_t> out;
    out.reserve(kSaveImageSize);
    ImageWriter writer(out);
    // The visitor walk takes the fields by reference; writing does not change them.
    VisitSaveFields(const_cast<GameState&>(state), writer);
    return out;
}

bool DecodeSaveImage(const uint8_t* bytes, size_t size, GameState& state)
{
    if (size != kSaveImageSize)
        return false;
    // Decoding goes into a copy, so members the walk does not cover are kept, and the caller's
    // state changes only at the end.
    GameState loaded = state;
    ImageReader reader(bytes);
    VisitSaveFields(loaded, reader);
    // The skill table pointer is only a reserved word in the image, so it is set again here.
    for (CharacterRecord& c : loaded.characters)
        c.skillTable = &g_charSkills;
    state = loaded;
    return true;
}

bool WriteSaveFile(const std::filesystem::path& path, const GameState& state, std::string* why)
{
    std::vector<uint8_t> image = EncodeSaveImage(state);
    return WriteFileAtomically(path, image.data(), image.size(), why);
}

bool ReadSaveFile(const std::filesystem::path& path, GameState& state, std::string* problem)
{
    std::string ignored;
    // `why` refers either to the caller's string or to a local one, so the code below can write it
    // unconditionally.
    std::string& why = problem ? *problem : ignored;
    // Regular files only, read without blocking: a named pipe in the slot's place cannot hold
    // the game, and a huge file is refused by its size.
    std::vector<uint8_t> bytes;
    const FileReadResult read = ReadRegularFile(path, kSaveImageSize, bytes);
    if (!read.Ok()) {
        // A missing file is reported with the system's text for ENOENT rather than the reader's
        // own reason.
        why = Reason(path, read.status == FileReadStatus::kMissing ? std::strerror(ENOENT) : read.why);
        return false;
    }
    // The read limit rejects larger files, but a shorter file still reads successfully and is
    // caught here.
    if (bytes.size() != kSaveImageSize) {
        why = Reason(path, std::to_string(bytes.size()) + " bytes, a save has " + std::to_string(kSaveImageSize));
        return false;
    }
    return DecodeSaveImage(bytes.data(), bytes.size(), state);
}

void SetSaveFolder(const std::filesystem::path& folder)
{
    std::lock_guard<std::mutex> guard(g_saveFolderLock);
    g_saveFolder = folder;
}

std::filesystem::path SaveFolder()
{
    std::lock_guard<std::mutex> guard(g_saveFolderLock);
    return g_saveFolder;
}

void RemoveInterruptedSaves(const std::vector<std::string>& otherNames)
{
    std::vector<std::string> slotNames = otherNames;
    for (int32_t slot = 0; slot < kSaveSlots; ++slot)
        slotNames.push_back(SlotFileName(slot));
    std::filesystem::path folder = SaveFolder();
    // With no save folder of its own, cleaning uses the game folder's SAVE; when that does not
    // resolve there is nothing to clean.
    if (folder.empty()) {
        std::optional<std::filesystem::path> gameSave = GameFiles().Resolve("SAVE");
        if (!gameSave)
            return;
        folder = *gameSave;
    }
    // The game's own names in its save folder: the older temporaries' plain suffix is safe there.
    RemoveWriteTemporaries(folder, slotNames, true);
    if (SaveFolder().empty())
        GameFiles().Invalidate();
}

std::optional<std::filesystem::path> SaveFileWritePath(const std::string& fileName)
{
    std::filesystem::path folder = SaveFolder();
    if (!folder.empty())
        return FileLookup(folder).ResolveForWrite(fileName);
    return GameFiles().ResolveForWrite("SAVE\\" + fileName);
}

std::optional<std::filesystem::path> SaveFileReadPath(const std::string& fileName)
{
    std::optional<std::filesystem::path> path;
    std::filesystem::path folder = SaveFolder();
    // A file missing from a save folder of its own is then looked for in the game folder's SAVE.
    if (!folder.empty())
        path = FileLookup(folder).Resolve(fileName);
    if (!path)
        path = GameFiles().Resolve("SAVE\\" + fileName);
    return path;
}

std::optional<std::filesystem::path> SaveSlotWritePath(int32_t slot)
{
    const std::string name = SlotFileName(slot);
    if (name.empty())
        return std::nullopt;
    return SaveFileWritePath(name);
}

bool SaveGameFile(GameState& state, const std::string& fileName, int32_t mainScriptLine, std::string* problem)
{
    state.scriptLine = int32_t(uint32_t(mainScriptLine) - 1u);
    auto path = SaveFileWritePath(fileName);
    if (!path) {
        if (problem)
            *problem = WriteFailure(fileName, "the save folder cannot be reached");
        return false;
    }
    std::string why;
    bool ok = WriteSaveFile(*path, state, &why);
    if (!ok && problem)
        *problem = WriteFailure(*path, why);
    // The game folder's listing is cached; a new slot file must show up in it.
    if (SaveFolder().empty())
        GameFiles().Invalidate();
    return ok;
}

bool LoadCheckedSaveFile(const std::filesystem::path& path, GameState& state, int32_t* scriptLineOut,
                         std::string* problem, const CScriptEngine* mainScript)
{
    // The work is done on a copy, so a refused save leaves the caller's state as it was.
    GameState loaded = state;
    std::string why;
    if (!ReadSaveFile(path, loaded, &why)) {
        if (problem)
            *problem = why;
        return false;
    }
    // Mended: values no game reaches (a negative week, a floor past the last) used to load and
    // resume wherever they pointed; such a save is refused and says which field is wrong.
    std::string impossible = ImpossibleSaveValue(loaded);
    if (!impossible.empty())
        impossible += ", which no game reaches";
    // Mended: a resume line past the main script used to load and end the story at once.
    else if (mainScript && mainScript->GetLineCount() > 0)
        impossible = ScriptLinePastItsScript(loaded, mainScript->GetLineCount());
    if (!impossible.empty()) {
        if (problem)
            *problem = Reason(path, impossible);
        return false;
    }
    state = loaded;
    if (scriptLineOut)
        *scriptLineOut = state.scriptLine;
    return true;
}

bool LoadGameFile(GameState& state, const std::string& fileName, int32_t* scriptLineOut, std::string* problem)
{
    auto path = SaveFileReadPath(fileName);
    if (!path)
        return false;
    return LoadCheckedSaveFile(*path, state, scriptLineOut, problem);
}

bool SaveGame(GameState& state, int32_t slot, int32_t mainScriptLine, std::string* problem)
{
    const std::string name = SlotFileName(slot);
    if (name.empty()) {
        // A slot outside the table still updates the resume line, as SaveGameFile would.
        state.scriptLine = int32_t(uint32_t(mainScriptLine) - 1u);
        if (problem)
            *problem = "there is no slot " + std::to_string(slot);
        return false;
    }
    return SaveGameFile(state, name, mainScriptLine, problem);
}

bool LoadGame(GameState& state, int32_t slot, int32_t* scriptLineOut, std::string* problem)
{
    const std::string name = SlotFileName(slot);
    // A slot outside the table returns false and leaves `problem` untouched.
    return !name.empty() && LoadGameFile(state, name, scriptLineOut, problem);
}

bool SaveGame(GameState& state, int32_t slot, CScriptEngine& mainScript, std::string* problem)
{
    return SaveGame(state, slot, int32_t(mainScript.GetCurrentLine()), problem);
}

bool LoadGame(GameState& state, int32_t slot, CScriptEngine& mainScript, std::string* problem)
{
    const std::string name = SlotFileName(slot);
    return !name.empty() && LoadGameFile(state, name, mainScript, problem);
}

bool SaveGameFile(GameState& state, const std::string& fileName, CScriptEngine& mainScript, std::string* problem)
{
    return SaveGameFile(state, fileName, int32_t(mainScript.GetCurrentLine()), problem);
}

bool LoadGameFile(GameState& state, const std::string& fileName, CScriptEngine& mainScript, std::string* problem)
{
    auto path = SaveFileReadPath(fileName);
    // The engine is moved only after a successful load, to the line that load stored.
    int32_t line = 0;
    if (!path || !LoadCheckedSaveFile(*path, state, &line, problem, &mainScript))
        return false;
    mainScript.SetCurrentLine(line);
    return true;
}
