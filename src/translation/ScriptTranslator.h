#pragma once
// Shows translations in place of a script's texts while it runs: a text filter on the engines
// that swaps in the translation of the text a line holds. The scripts are not touched.

#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "script/ScriptTextFilter.h"
#include "translation/PoFile.h"
#include "translation/TableTexts.h"

class CScriptTranslator : public CScriptTextFilter {
public:
    // Takes the catalogue of one script ("main" for main.sin). Entries for other scripts, fuzzy
    // and untranslated ones are left out.
    void AddCatalogue(const std::string& script, const PoCatalogue& catalogue);
    // Reads DIR/<script>.po for every .po file in the folder; what it could not read goes to
    // `problems` as "FILE:LINE: what".
    void LoadFolder(const std::string& dir, std::vector<std::string>& problems);
    bool Empty() const { return m_scripts.empty() && m_tables.Empty(); }
    // The tables' names from the folder's "tables.po".
    const CTableTranslator& Tables() const { return m_tables; }

    // A text is shown translated when its catalogue has an entry for the text as it stands
    // under its label; a translation made for another text stays unused.
    void FilterTexts(CScriptEngine& engine, int line, ScriptCode code, ScriptArgs& args, int argCount) override;

private:
    struct Catalogue {
        std::map<std::pair<std::string, std::string>, std::string> byKey;  // (context, msgid) -> msgstr
        // Entries of catalogues keyed on line numbers, read as they are: file line -> (msgid, msgstr).
        std::unordered_map<int, std::pair<std::string, std::string>> byLine;
    };
    // The context of each text line of one engine's script, found once per script loaded.
    struct EngineContexts {
        const CScriptEngine* engine = nullptr;
        int lineCount = -1;
        std::unordered_map<int, std::string> byLine;
    };

    const std::string* Find(const Catalogue& catalogue, CScriptEngine& engine, int line, int kind);
    const EngineContexts& ContextsOf(CScriptEngine& engine);

    std::unordered_map<std::string, Catalogue> m_scripts;
    std::vector<EngineContexts> m_engines;
    CTableTranslator m_tables;
};

// The script's name as catalogues and contexts use it: the file name in lower case, without
// its folder and without ".sin" ("SIN/Main.sin" -> "main").
std::string ScriptNameOf(const std::string& path);

// Puts the values of @name@ references into a UTF-8 text the way the engine does for the
// texts it shows (string variable first, then a positive integer); values are not expanded
// again. Bounded as the engine's own expansion is: at most kMaxExpandReplacements
// replacements, and none that would leave the text longer than max(kMaxExpandBytes, its
// length on entry); past the bound the references stay as written.
std::string ExpandUtf8Variables(CScriptEngine& engine, std::string text);
