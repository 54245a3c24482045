#include "translation/ScriptTranslator.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "data/TextEncoding.h"
#include "translation/ScriptTexts.h"

std::string ScriptNameOf(const std::string& path)
{
    std::string name = std::filesystem::path(path).filename().string();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".sin") == 0)
        name.resize(name.size() - 4);
    return name;
}

std::string ExpandUtf8Variables(CScriptEngine& engine, std::string text)
{
    size_t from = 0;
    for (;;) {
        const size_t p = text.find('@', from);
        if (p == std::string::npos)
            break;
        const size_t q = text.find('@', p + 1);
        if (q == std::string::npos)
            break;
        std::string value;
        if (const std::optional<std::string> name = Utf8ToGbk(text.substr(p + 1, q - p - 1))) {
            const std::string& str = engine.GetStringVar(*name);
            if (!str.empty()) {
                value = GbkToUtf8(str);
            } else {
                const int32_t* cell = engine.IntVarRef(*name);
                if (cell && *cell > 0)
                    value = std::to_string(*cell);
            }
        }
        if (value.empty()) {
            from = p + 1;  // as in the engine, the closing "@" may open the next reference
            continue;
        }
        text.replace(p, q - p + 1, value);
        from = p + value.size();
    }
    return text;
}

void CScriptTranslator::AddCatalogue(const std::string& script, const PoCatalogue& catalogue)
{
    Catalogue& lines = m_scripts[script];
    const std::string prefix = script + ".sin:";
    for (const PoEntry& entry : catalogue.entries) {
        if (entry.msgstr.empty() || entry.fuzzy || entry.context.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string number = entry.context.substr(prefix.size());
        if (number.empty() || !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            number.size() > 9)
            continue;
        lines[std::stoi(number)] = {entry.msgid, entry.msgstr};
    }
}

void CScriptTranslator::LoadFolder(const std::string& dir, std::vector<std::string>& problems)
{
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(dir, ec)) {
        const std::filesystem::path& path = item.path();
        std::string ext = path.extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext != ".po" || !item.is_regular_file(ec))
            continue;
        const PoCatalogue catalogue = ReadPoFile(path.string());
        for (const std::string& error : catalogue.errors)
            problems.push_back(PoErrorAt(path.string(), error));
        if (!catalogue.opened)
            problems.push_back(path.string() + ": cannot be read");
        std::string script = ScriptNameOf(path.stem().string());
        AddCatalogue(script, catalogue);
    }
    if (ec)
        problems.push_back(dir + ": " + ec.message());
}

const CScriptTranslator::Translation* CScriptTranslator::Find(const Catalogue& catalogue, CScriptEngine& engine,
                                                              int line, int kind) const
{
    auto found = catalogue.find(engine.GetFileLine(line));
    if (found == catalogue.end())
        return nullptr;
    const std::string& written = engine.GetLine(line);
    const std::optional<TextSpan> span = TextSpanOf(written, static_cast<ScriptTextKind>(kind));
    if (!span || GbkToUtf8(std::string_view(written).substr(span->begin, span->end - span->begin)) != found->second.msgid)
        return nullptr;
    return &found->second;
}

void CScriptTranslator::FilterTexts(CScriptEngine& engine, int line, ScriptCode code, ScriptArgs& args, int argCount)
{
    auto script = m_scripts.find(ScriptNameOf(engine.GetName()));
    if (script == m_scripts.end())
        return;
    auto put = [&](int at, ScriptTextKind kind, size_t arg) {
        if (arg >= args.size() || static_cast<int>(arg) >= argCount)
            return;
        if (const Translation* t = Find(script->second, engine, at, static_cast<int>(kind)))
            args[arg] = MarkUtf8Text(ExpandUtf8Variables(engine, t->msgstr));
    };
    switch (code) {
    case ScriptCode::Text:
        put(line, ScriptTextKind::Narration, 0);
        break;
    case ScriptCode::UpperSpeech:
    case ScriptCode::LowerSpeech:
        put(line, ScriptTextKind::Speech, 1);
        break;
    case ScriptCode::Sel:
        put(line, ScriptTextKind::Question, 0);
        for (int k = 1; k < argCount; ++k)
            put(line + k, ScriptTextKind::Answer, static_cast<size_t>(k));
        break;
    case ScriptCode::YnSel:
        put(line, ScriptTextKind::Question, 0);
        break;
    default:
        break;
    }
}
