#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "ToolRegistry.h"
#include "dat/QuoteText.h"
#include "data/DataTables.h"
#include "data/SaveSlots.h"
#include "platform/FileLookup.h"

namespace {

// Prints each field as "<name> <values>", character fields as "char <c> <name> <values>".
class FieldPrinter {
public:
    void Character(int c) { m_prefix = c >= 0 ? "char " + std::to_string(c) + " " : std::string(); }
    void Reserved() {}
    void Bytes(const char* name, char* text, size_t size)
    {
        std::printf("%s%s %s\n", m_prefix.c_str(), name, QuoteText(std::string(text, strnlen(text, size))).c_str());
    }
    void Int(const char* name, int32_t& value) { std::printf("%s%s %d\n", m_prefix.c_str(), name, value); }
    void Ints(const char* name, int32_t* values, int count)
    {
        std::printf("%s%s", m_prefix.c_str(), name);
        for (int i = 0; i < count; ++i)
            std::printf(" %d", values[i]);
        std::printf("\n");
    }

private:
    std::string m_prefix;
};

int Usage()
{
    std::fprintf(stderr, "usage: corvan-tool save new GAMEDIR OUT\n       corvan-tool save dump FILE\n");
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
    if (!WriteSaveFile(out, state)) {
        std::fprintf(stderr, "corvan-tool save: cannot write %s\n", out);
        return 1;
    }
    return 0;
}

int RunDump(const char* file)
{
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        std::fprintf(stderr, "corvan-tool save: cannot open %s\n", file);
        return 1;
    }
    if (size != kSaveImageSize) {
        std::fprintf(stderr, "corvan-tool save: %s is %ju bytes long; a save slot is %zu bytes\n", file,
                     uintmax_t(size), kSaveImageSize);
        return 1;
    }
    GameState state;
    if (!ReadSaveFile(file, state)) {
        std::fprintf(stderr, "corvan-tool save: cannot read %s\n", file);
        return 1;
    }
    FieldPrinter printer;
    VisitSaveFields(state, printer);
    return 0;
}

int RunSaveTool(int argc, char** argv)
{
    if (argc == 4 && !std::strcmp(argv[1], "new"))
        return RunNew(argv[2], argv[3]);
    if (argc == 3 && !std::strcmp(argv[1], "dump"))
        return RunDump(argv[2]);
    return Usage();
}

const ToolRegistration newRegistration{"save", "save new GAMEDIR OUT", &RunSaveTool};
const ToolRegistration dumpRegistration{"save", "save dump FILE", &RunSaveTool};

} // namespace
