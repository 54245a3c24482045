/*
 * Holds one installed table, from source words to translated text, in a function-local static.
 * SetEngineTexts fills it and the EngineText lookups read it. ChooseEngineLanguage maps a --lang
 * name or a locale variable to one of the catalogue names through CatalogueFor.
 */
#include "platform/EngineTexts.h"

#include <cctype>
#include <filesystem>

namespace {

struct Texts {
    std::string language;
    std::unordered_map<std::string, std::string> table;
};

Texts& Installed()
{
    static Texts texts;
    return texts;
}

// "zh_CN.UTF-8", "zh-cn", "ja_JP@x", "en" -> the catalogue's name, or "" when there is none.
std::string CatalogueFor(std::string_view name)
{
    // The name is cut at the first '.' or '@' and lower-cased, and then only what comes before '_'
    // or '-' is kept: "zh_CN.UTF-8" gives "zh_cn", then "zh", which maps to "zh_CN".
    std::string lower;
    for (char c : name.substr(0, name.find_first_of(".@")))
        lower.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    const std::string language = lower.substr(0, lower.find_first_of("_-"));
    if (language == "en")
        return "en";
    if (language == "ja")
        return "ja";
    if (language == "zh")
        return "zh_CN";
    return "";
}

}  // namespace

void SetEngineTexts(std::string language, std::unordered_map<std::string, std::string> texts)
{
    Texts& installed = Installed();
    // An empty table installs no language, so EngineLanguage reports "" just as before any
    // install.
    installed.language = texts.empty() ? std::string() : std::move(language);
    installed.table = std::move(texts);
}

const std::string& EngineLanguage()
{
    return Installed().language;
}

std::string EngineText(std::string_view source)
{
    const auto& table = Installed().table;
    // An entry whose translation is empty falls back to the source words, like a missing entry.
    if (auto found = table.find(std::string(source)); found != table.end() && !found->second.empty())
        return found->second;
    return std::string(source);
}

std::string EngineText(std::string_view source, std::initializer_list<std::string> args)
{
    const std::string text = EngineText(source);
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a single digit from 1 to 9 is a placeholder. With args {"a", "b"}, "{2} of {1}"
        // becomes "b of a", while "{3}" with two arguments and "{10}" stay as written.
        if (text[i] == '{' && i + 2 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9' && text[i + 2] == '}') {
            const size_t n = size_t(text[i + 1] - '1');
            if (n < args.size()) {
                out += *(args.begin() + n);
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::string ChooseEngineLanguage(const std::string& langOption, const char* lcAll, const char* lcMessages,
                                 const char* lang)
{
    if (!langOption.empty()) {
        // A folder of translations is named for its language (GAME/lang/en, po/fr).
        std::filesystem::path path(langOption);
        std::string name = path.filename().string();
        // A path ending in a separator, like "po/fr/", has an empty filename, so the folder before
        // the separator names the language.
        if (name.empty())
            name = path.parent_path().filename().string();
        const std::string catalogue = CatalogueFor(name);
        return catalogue.empty() ? "en" : catalogue;
    }
    // The first variable that is set decides, even when its language has no catalogue; the
    // variables after it are not consulted.
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (!value || !*value)
            continue;
        const std::string catalogue = CatalogueFor(value);
        return catalogue.empty() ? "en" : catalogue;
    }
    return "en";
}
