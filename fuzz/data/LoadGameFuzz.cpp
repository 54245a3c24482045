// Loads arbitrary bytes as save slot 0 of a scratch game folder, and checks that a loaded
// state saves back to an image that loads to the same state.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/DataTables.h"
#include "data/SaveChecks.h"
#include "data/SaveSlots.h"
#include "platform/FileLookup.h"

namespace {

std::filesystem::path ScratchFolder()
{
    static std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvan-fuzz-XXXXXX").string();
        std::filesystem::path root = mkdtemp(pattern.data());
        std::filesystem::create_directories(root / "SAVE");
        SetGameFolder(root);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        });
        return root;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::filesystem::path slot = ScratchFolder() / "SAVE" / "CVSAVE0.DAT";
    std::ofstream(slot, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   std::streamsize(size));
    // The folder listing only needs refreshing once the slot file first exists.
    static bool listed = [] {
        GameFiles().Invalidate();
        return true;
    }();
    (void)listed;

    GameState state;
    int32_t line = 0;
    bool loaded = LoadGame(state, 0, &line);
    if (loaded && size != kSaveImageSize)
        std::abort();
    if (!loaded) {
        // A full-size image may only be refused for a value no game reaches.
        GameState decoded;
        if (size == kSaveImageSize &&
            (!DecodeSaveImage(data, size, decoded) || ImpossibleSaveValue(decoded).empty()))
            std::abort();
        return 0;
    }
    for (const CharacterRecord& c : state.characters)
        if (c.skillTable != &g_charSkills || c.name[kRecordNameBytes - 1] != 0)
            std::abort();

    std::vector<uint8_t> image = EncodeSaveImage(state);
    GameState again;
    if (!DecodeSaveImage(image.data(), image.size(), again) || EncodeSaveImage(again) != image)
        std::abort();
    return 0;
}
