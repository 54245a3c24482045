/*
 * Command-line front end for slot files. "new" writes the starting state built from a game folder
 * as a slot, "dump" prints every field of a slot through the shared field table, and "set" reads a
 * slot, applies assignments through that table and writes it back. ReadSlot checks the file's
 * length against kSaveImageSize before ReadSaveFile is called. RunSaveTool picks the subcommand
 * from the argument count and argv[1].
 */
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "ToolRegistry.h"
#include "dat/QuoteText.h"
#include "data/AtomicFile.h"
#include "data/DataTables.h"
#include "data/SaveSlots.h"
#include "platform/FileLookup.h"
#include "save/SaveFieldTable.h"

namespace {

// --raw keeps the byte escapes of the game's own text.
bool g_raw = false;

// Prints each field as "<name> <values>", character fields as "char <c> <name> <values>".
void PrintField(const SaveField& f)
{
    // Kingdom fields carry character -1 and print without the prefix.
    if (f.character >= 0)
        std::printf("char %d ", f.character);
    std::printf("%s", f.name);
    if (f.kind == SaveField::Kind::Text) {
        // strnlen is bounded by size, so a field with no zero byte prints its size bytes and stops
        // there.
        const std::string text(f.text, strnlen(f.text, f.size));
        std::printf(" %s", (g_raw ? QuoteText(text) : QuoteTextUtf8(text)).c_str());
    }
    // Text entries have count 0 and Int entries count 1, so this prints nothing for text and one
    // number for a scalar.
    for (int i = 0; i < f.count; ++i)
        std::printf(" %d", f.ints[i]);
    std::printf("\n");
}

int Usage()
{
    std::fprintf(stderr, "usage: corvan-tool save new GAMEDIR OUT\n       corvan-tool save dump FILE [--raw]\n"
                         "       corvan-tool save set FILE NAME=VALUE...\n");
    return 2;
}

int RunNew(const char* gameDir, const char* out)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(gameDir, ec)) {
        std::fprintf(stderr, "corvan-tool save: %s is not a folder\n", gameDir);
        return 1;
    }
    SetGameFolder(gameDir);
    LoadDataTables();
    GameState state;
    int32_t gameEnd = 0;
    NewGame(state, gameEnd);
    state.scriptLine = 0;
    std::string why;
    if (!WriteSaveFile(out, state, &why)) {
        std::fprintf(stderr, "corvan-tool save: %s\n", WriteFailure(out, why).c_str());
        return 1;
    }
    return 0;
}

// A slot file read whole; false after saying why on stderr.
bool ReadSlot(const char* file, GameState& state)
{
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        std::fprintf(stderr, "corvan-tool save: cannot open %s\n", file);
        return false;
    }
    // The length is checked before ReadSaveFile is tried, so a wrong file is reported together
    // with its actual size.
    if (size != kSaveImageSize) {
        std::fprintf(stderr, "corvan-tool save: %s is %ju bytes long; a save slot is %zu bytes\n", file,
                     uintmax_t(size), kSaveImageSize);
        return false;
    }
    if (!ReadSaveFile(file, state)) {
        std::fprintf(stderr, "corvan-tool save: cannot read %s\n", file);
        return false;
    }
    return true;
}

int RunDump(const char* file)
{
    GameState state;
    if (!ReadSlot(file, state))
        return 1;
    for (const SaveField& f : SaveFieldTable(state))
        PrintField(f);
    return 0;
}

// Every assignment is checked before anything is written: one refused name or value leaves
// the file as it was.
int RunSet(const char* file, int count, char** assignments)
{
    GameState state;
    if (!ReadSlot(file, state))
        return 1;
    std::vector<SaveField> table = SaveFieldTable(state);
    bool refused = false;
    // Every assignment is tried even after a refusal, so all bad ones are reported in one run.
    // They apply in order, so a later assignment to the same field overrides an earlier one.
    for (int i = 0; i < count; ++i) {
        std::string error = SetSaveField(table, assignments[i]);
        if (!error.empty()) {
            std::fprintf(stderr, "corvan-tool save: %s\n", error.c_str());
            refused = true;
        }
    }
    if (refused)
        return 1;
    std::string why;
    if (!WriteSaveFile(file, state, &why)) {
        std::fprintf(stderr, "corvan-tool save: %s\n", WriteFailure(file, why).c_str());
        return 1;
    }
    return 0;
}

int RunSaveTool(int argc, char** argv)
{
    // argv[1] is the subcommand. "new" takes exactly GAMEDIR and OUT.
    if (argc == 4 && !std::strcmp(argv[1], "new"))
        return RunNew(argv[2], argv[3]);
    // --raw is accepted only as the last of exactly four arguments.
    if ((argc == 3 || (argc == 4 && !std::strcmp(argv[3], "--raw"))) && !std::strcmp(argv[1], "dump")) {
        g_raw = argc == 4;
        return RunDump(argv[2]);
    }
    // At least one assignment is required.
    if (argc >= 4 && !std::strcmp(argv[1], "set"))
        return RunSet(argv[2], argc - 3, argv + 3);
    return Usage();
}

// All three registrations share the name "save" and the same entry point, and differ only in their
// usage line.
const ToolRegistration newRegistration{"save", "save new GAMEDIR OUT", &RunSaveTool};
const ToolRegistration dumpRegistration{"save", "save dump FILE [--raw]", &RunSaveTool};
const ToolRegistration setRegistration{"save", "save set FILE NAME=VALUE...", &RunSaveTool};

} // namespace
