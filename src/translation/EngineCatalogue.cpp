/*
 * Finds the engine's catalogue folder beside the executable, and installs one language's PO file
 * as the engine's texts, refusing the whole file if the reader reports any error.
 */
#include "translation/EngineCatalogue.h"

#include <unordered_map>

#include "platform/EngineTexts.h"
#include "translation/PoFile.h"

std::filesystem::path EngineTextsFolder(const std::string& exePath)
{
    if (exePath.empty())
        return {};
    // Two parent steps climb from the program to PREFIX: "/usr/bin/corvan" gives
    // "/usr/share/corvan/texts".
    return std::filesystem::path(exePath).parent_path().parent_path() / "share" / "corvan" / "texts";
}

bool LoadEngineTexts(const std::string& language, const std::filesystem::path& folder,
                     std::vector<std::string>& problems)
{
    const std::string path = (folder / (language + ".po")).string();
    const PoCatalogue catalogue = ReadPoFile(path);
    for (const std::string& error : catalogue.errors)
        problems.push_back(PoErrorAt(path, error));
    if (!catalogue.opened || !catalogue.errors.empty()) {
        // "cannot be read" is added only when the reader gave no reason of its own.
        if (!catalogue.opened && catalogue.errors.empty())
            problems.push_back(path + ": cannot be read");
        return false;
    }
    std::unordered_map<std::string, std::string> texts;
    // Fuzzy and untranslated entries stay out of the map, so their source words show.
    for (const PoEntry& entry : catalogue.entries)
        if (!entry.fuzzy && !entry.msgstr.empty())
            texts[entry.msgid] = entry.msgstr;
    SetEngineTexts(language, std::move(texts));
    return true;
}
