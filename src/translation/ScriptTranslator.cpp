/*
 * Loads translation catalogues from a folder into per-script maps, then swaps translations into
 * the text arguments of the engine's commands as they run. FilterTexts decides which argument
 * holds which kind of text. Find cuts that text out of the engine's line and looks it up, first
 * under its label context and then under an older line-number key. ContextsOf works out the label
 * contexts of each engine's script and caches them until the engine's line count changes. A
 * translation goes through ExpandUtf8Variables before it replaces the argument.
 */
#include "translation/ScriptTranslator.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "data/TextEncoding.h"
#include "translation/ScriptTexts.h"
#include "translation/TextContexts.h"

std::string ScriptNameOf(const std::string& path)
{
    std::string name = std::filesystem::path(path).filename().string();
    // The name is lower-cased before the suffix test, so "Main.SIN" also gives "main"; going
    // through unsigned char keeps tolower defined for bytes above 127.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".sin") == 0)
        name.resize(name.size() - 4);
    return name;
}

std::string ExpandUtf8Variables(CScriptEngine& engine, std::string text)
{
    // A text already longer than kMaxExpandBytes keeps its own length as the limit, so its
    // references can still be replaced as long as the text does not grow.
    const size_t limit = std::max(text.size(), CScriptEngine::kMaxExpandBytes);
    int replacements = 0;
    size_t from = 0;
    for (;;) {
        const size_t p = text.find('@', from);
        if (p == std::string::npos)
            break;
        const size_t q = text.find('@', p + 1);
        if (q == std::string::npos)
            break;
        std::string value;
        // Variable names are looked up in code page 936; a name that cannot be converted gets no
        // value and its reference stays as written.
        if (const std::optional<std::string> name = Utf8ToGbk(text.substr(p + 1, q - p - 1))) {
            const std::string& str = engine.GetStringVar(*name);
            // An empty string variable falls back to the integer; a missing cell, zero or a
            // negative value leaves the reference unexpanded.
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
        // The new length is the old one minus the whole "@name@" plus the value: "HP @hp@!" (8
        // bytes) with hp 120 gives 8 - 4 + 3 = 7. Hitting either bound stops the loop, so every
        // later reference stays too.
        if (replacements >= CScriptEngine::kMaxExpandReplacements || text.size() - (q - p + 1) + value.size() > limit)
            break;
        ++replacements;
        text.replace(p, q - p + 1, value);
        // Scanning resumes after the inserted value, so an "@" inside a value is never read as a
        // reference.
        from = p + value.size();
    }
    return text;
}

void CScriptTranslator::AddCatalogue(const std::string& script, const PoCatalogue& catalogue)
{
    // operator[] creates the script's entry even when no catalogue entry is kept, so FilterTexts
    // still finds the script.
    Catalogue& texts = m_scripts[script];
    const std::string file = script + ".sin";
    for (const PoEntry& entry : catalogue.entries) {
        if (entry.msgstr.empty() || entry.fuzzy)
            continue;
        // Old "main.sin:12" contexts are keyed by file line. Others are kept only when they are
        // the file itself or a label under it; other scripts' contexts are dropped. A later entry
        // with the same key overwrites an earlier one.
        if (const std::optional<int> line = LineOfLineContext(entry.context, file))
            texts.byLine[*line] = {entry.msgid, entry.msgstr};
        else if (entry.context == file || entry.context.compare(0, file.size() + 1, file + "#") == 0)
            texts.byKey[{entry.context, entry.msgid}] = entry.msgstr;
    }
}

void CScriptTranslator::LoadFolder(const std::string& dir, std::vector<std::string>& problems)
{
    std::error_code ec;
    // With an error_code, a folder that cannot be opened gives an empty loop and is reported once
    // after it.
    for (const auto& item : std::filesystem::directory_iterator(dir, ec)) {
        const std::filesystem::path& path = item.path();
        std::string ext = path.extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext != ".po")
            continue;
        const PoCatalogue catalogue = ReadPoFile(path.string());
        for (const std::string& error : catalogue.errors)
            problems.push_back(PoErrorAt(path.string(), error));
        // Read errors are reported even for a catalogue that opened; one that did not open adds
        // nothing.
        if (!catalogue.opened)
            continue;
        // "Main.po" gives "main", and "tables.po" or "Tables.po" goes to the table translator
        // instead.
        const std::string name = ScriptNameOf(path.stem().string());
        if (name == kTablesCatalogue)
            m_tables.AddCatalogue(catalogue);
        else
            AddCatalogue(name, catalogue);
    }
    if (ec)
        problems.push_back(dir + ": " + ec.message());
}

const CScriptTranslator::EngineContexts& CScriptTranslator::ContextsOf(CScriptEngine& engine)
{
    EngineContexts* found = nullptr;
    // Engines are matched by address; each one gets its own entry, and lineCount starts at -1, so
    // the first call always builds the contexts.
    for (EngineContexts& e : m_engines)
        if (e.engine == &engine)
            found = &e;
    if (!found) {
        m_engines.emplace_back();
        found = &m_engines.back();
        found->engine = &engine;
    }
    // A script is loaded once, but test play may load it again: a new line count finds anew.
    if (found->lineCount != engine.GetLineCount()) {
        ScriptFile file;
        for (int i = 0; i < engine.GetLineCount(); ++i)
            file.lines.push_back({engine.GetLine(i), engine.GetFileLine(i), {}});
        const std::vector<ScriptText> texts = FindScriptTexts(file);
        const std::vector<std::string> contexts = TextContexts(ScriptNameOf(engine.GetName()) + ".sin", file, texts);
        found->byLine.clear();
        for (size_t i = 0; i < texts.size(); ++i)
            found->byLine[texts[i].line] = contexts[i];
        found->lineCount = engine.GetLineCount();
    }
    return *found;
}

const std::string* CScriptTranslator::Find(const Catalogue& catalogue, CScriptEngine& engine, int line, int kind)
{
    const std::string& written = engine.GetLine(line);
    const std::optional<TextSpan> span = TextSpanOf(written, static_cast<ScriptTextKind>(kind));
    if (!span)
        return nullptr;
    // The msgid is the line's current text in UTF-8, so an entry made for another text never
    // matches.
    const std::string msgid = GbkToUtf8(std::string_view(written).substr(span->begin, span->end - span->begin));
    const EngineContexts& contexts = ContextsOf(engine);
    if (const auto context = contexts.byLine.find(line); context != contexts.byLine.end()) {
        if (const auto found = catalogue.byKey.find({context->second, msgid}); found != catalogue.byKey.end())
            return &found->second;
    }
    // The fallback to a line-keyed entry applies only when the text at that file line still equals
    // the entry's msgid.
    const auto old = catalogue.byLine.find(engine.GetFileLine(line));
    if (old != catalogue.byLine.end() && old->second.first == msgid)
        return &old->second.second;
    return nullptr;
}

void CScriptTranslator::FilterTexts(CScriptEngine& engine, int line, ScriptCode code, ScriptArgs& args, int argCount)
{
    auto script = m_scripts.find(ScriptNameOf(engine.GetName()));
    if (script == m_scripts.end())
        return;
    auto put = [&](int at, ScriptTextKind kind, size_t arg) {
        // Both checks are needed: args may be longer than argCount, and a missing argument is
        // simply not translated.
        if (arg >= args.size() || static_cast<int>(arg) >= argCount)
            return;
        if (const std::string* t = Find(script->second, engine, at, static_cast<int>(kind)))
            args[arg] = MarkUtf8Text(ExpandUtf8Variables(engine, *t));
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
        // A choice's answers stand on the lines after its question: answer k is on line + k and
        // goes in argument k, while argument 0 is the question.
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
