#include "translation/LanguageFolder.h"

std::optional<std::filesystem::path> FindLanguageFolder(const std::string& lang,
                                                        const std::filesystem::path& gameFolder)
{
    std::error_code ec;
    if (std::filesystem::is_directory(lang, ec))
        return std::filesystem::path(lang);
    // Only a plain name is looked up in the game: a path that is not there stays not there.
    const std::filesystem::path name(lang);
    if (lang.empty() || name.has_parent_path() || name.is_absolute() || lang == "." || lang == "..")
        return std::nullopt;
    const std::filesystem::path shipped = gameFolder / "lang" / name;
    if (std::filesystem::is_directory(shipped, ec))
        return shipped;
    return std::nullopt;
}
