#pragma once
// The names from the data tables that the game draws itself: weapons and accessories, on the
// status screen, and the engine's own troop type names there (context "troop types"). The other tables' names (characters, monsters, skills, troop types) are keys
// of script labels ("<name>_ATTACK", "ACT_NG_<name>") and reach the player only through the
// scripts' own texts, so they stay as the tables have them.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "translation/PoFile.h"

class GameLayer;

struct TableText {
    std::string table;  // "wepon.dat": the context of its entry
    std::string name;   // code page 936, as the game's record holds it
    int fileLine = 0;   // 0: not from a file
    std::string what;   // for the translator's comment
};

// The names of the tables in the game folder, once per table and name, in file order. A table
// that cannot be read is named in `problems`.
std::vector<TableText> FindTableTexts(const std::string& gameDir, std::vector<std::string>& problems);

// The catalogue of the tables' names, "tables.po" beside the scripts' catalogues.
inline constexpr char kTablesCatalogue[] = "tables";
inline constexpr char kTroopTypesContext[] = "troop types";

// The context for the speakers' names (the face table's names that the scripts' speech uses),
// which only the text history shows: the scenes show faces.
inline constexpr char kSpeakersContext[] = "speakers";

class CTableTranslator {
public:
    void AddCatalogue(const PoCatalogue& catalogue);
    bool Empty() const { return m_names.empty(); }
    // Puts the translations into the loaded tables' records (their display names only; the
    // rows keep every number). A record already translated is left alone. Answers how many
    // records changed.
    int TranslateTables() const;
    // The translation of a speaker's name (code page 936) in UTF-8; empty when there is none.
    std::string SpeakerName(const std::string& name) const;

private:
    // The troop types' names are constants: shown translated once, tables loaded or not.
    mutable bool m_troopTypesShown = false;
    // table -> code page 936 name -> marked UTF-8 translation
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> m_names;
};

// A layer that translates the tables after they are loaded (at boot, or again by test play).
std::unique_ptr<GameLayer> MakeTableTranslationLayer(const CTableTranslator& translator);
