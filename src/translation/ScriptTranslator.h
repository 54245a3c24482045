#pragma once
// Shows translations in place of a script's texts while it runs: a text filter on the engines
// that swaps in the translation of the line a text came from. The scripts are not touched.

#include <string>
#include <unordered_map>
#include <vector>

#include "script/ScriptTextFilter.h"
#include "translation/PoFile.h"

class CScriptTranslator : public CScriptTextFilter {
public:
    // Takes the catalogue of one script ("main" for main.sin). Entries for other scripts, fuzzy
    // and untranslated ones are left out.
    void AddCatalogue(const std::string& script, const PoCatalogue& catalogue);
    // Reads DIR/<script>.po for every .po file in the folder; what it could not read goes to
    // `problems` as "FILE:LINE: what".
    void LoadFolder(const std::string& dir, std::vector<std::string>& problems);
    bool Empty() const { return m_scripts.empty(); }

    // Texts of a line whose translation was made for another text (the script changed since)
    // stay as written.
    void FilterTexts(CScriptEngine& engine, int line, ScriptCode code, ScriptArgs& args, int argCount) override;

private:
    struct Translation {
        std::string msgid;
        std::string msgstr;
    };
    using Catalogue = std::unordered_map<int, Translation>;  // by the file's line

    const Translation* Find(const Catalogue& catalogue, CScriptEngine& engine, int line, int kind) const;
    std::unordered_map<std::string, Catalogue> m_scripts;
};

// The script's name as catalogues and contexts use it: the file name in lower case, without
// its folder and without ".sin" ("SIN/Main.sin" -> "main").
std::string ScriptNameOf(const std::string& path);

// Puts the values of @name@ references into a UTF-8 text the way the engine does for the
// texts it shows (string variable first, then a positive integer); values are not expanded again.
std::string ExpandUtf8Variables(CScriptEngine& engine, std::string text);
