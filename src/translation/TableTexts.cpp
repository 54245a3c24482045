/*
 * Lists the weapon, accessory and troop type names a catalogue can translate, and writes
 * translations into the loaded records. FindTableTexts reads each shown table's file from the game
 * folder. AddCatalogue builds per-context maps from code page 936 names to marked translations.
 * TranslateTables runs after each dispatch through the layer and overwrites matching record names
 * in place. Records already marked are skipped, so repeated runs change only newly loaded records.
 */
#include "translation/TableTexts.h"

#include <cstring>
#include <set>

#include "data/DataTables.h"
#include "data/TextEncoding.h"
#include "data/TroopTypeNames.h"
#include "overlay/GameLayer.h"
#include "platform/FileLookup.h"
#include "platform/FileReader.h"

namespace {

// Pairs a table file name, which is also its catalogue context, with the records loaded from it
// and the note for translators.
struct ShownTable {
    const char* file;
    std::vector<UnitRecord>* records;
    const char* what;
};

const ShownTable kShownTables[] = {
    {"wepon.dat", &g_weapons, "weapon; shown on the status screen"},
    {"acc.dat", &g_accessories, "accessory; shown on the status screen"},
};

// The name as the record keeps it: at most kRecordNameBytes - 1 bytes, whole characters.
void SetShownName(UnitRecord& record, const std::string& text)
{
    // Leaves room for the NUL, then backs off over UTF-8 continuation bytes. If the limit falls
    // inside a three-byte character, that whole character is dropped rather than cut.
    size_t length = std::min(text.size(), static_cast<size_t>(kRecordNameBytes - 1));
    while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    // Zeroing the whole field keeps the name NUL-terminated and leaves none of the old name
    // behind.
    std::memset(record.name, 0, sizeof record.name);
    std::memcpy(record.name, text.data(), length);
}

class TableTranslationLayer : public GameLayer {
public:
    explicit TableTranslationLayer(const CTableTranslator& translator) : m_translator(translator) {}
    void AfterDispatch() override { m_translator.TranslateTables(); }

private:
    const CTableTranslator& m_translator;
};

}  // namespace

std::vector<TableText> FindTableTexts(const std::string& gameDir, std::vector<std::string>& problems)
{
    std::vector<TableText> texts;
    FileLookup lookup(gameDir);
    for (const ShownTable& table : kShownTables) {
        // A table the lookup cannot resolve is skipped without a problem.
        const std::optional<std::filesystem::path> path = lookup.Resolve(std::string("DAT/") + table.file);
        if (!path)
            continue;
        std::string bytes;
        const FileReadResult read = ReadRegularFile(*path, kMaxTableFileBytes, bytes);
        if (!read.Ok()) {
            // A missing file is expected and stays silent; any other read failure is reported.
            if (read.status != FileReadStatus::kMissing)
                problems.push_back(path->string() + ": " + read.why);
            continue;
        }
        std::set<std::string> seen;
        int line = 0;
        ForEachTableLine(bytes, [&](char* text) {
            // Counted before parsing, so rows that fail to parse still advance the line number.
            ++line;
            UnitRecord record;
            // Rows that fail to parse, have no name, or repeat an earlier name are skipped; the
            // first occurrence keeps its line.
            if (!record.ParseUnitLine(text) || !record.name[0] || !seen.insert(record.name).second)
                return;
            texts.push_back({table.file, record.name, line, table.what});
        });
    }
    // The troop types' names are the engine's own, not a table's: no file line to point at.
    for (int type = 0; type < kTroopTypeCount; ++type)
        texts.push_back({kTroopTypesContext, OriginalTroopTypeName(type), 0, "troop type; shown on the status screen"});
    return texts;
}

void CTableTranslator::AddCatalogue(const PoCatalogue& catalogue)
{
    for (const PoEntry& e : catalogue.entries) {
        if (e.msgstr.empty() || e.fuzzy)
            continue;
        // The msgid is converted so it matches the record's code page 936 bytes; a name that
        // cannot be converted is dropped.
        if (const std::optional<std::string> name = Utf8ToGbk(e.msgid))
            m_names[e.context][*name] = MarkUtf8Text(e.msgstr);
    }
}

int CTableTranslator::TranslateTables() const
{
    int changed = 0;
    for (const ShownTable& table : kShownTables) {
        const auto names = m_names.find(table.file);
        if (names == m_names.end())
            continue;
        for (UnitRecord& record : *table.records) {
            // A marked name was translated on an earlier run; skipping it keeps the run from
            // matching it again.
            if (IsMarkedUtf8Text(record.name))
                continue;
            const auto found = names->second.find(record.name);
            if (found == names->second.end())
                continue;
            SetShownName(record, found->second);
            ++changed;
        }
    }
    // The flag is mutable because this method is const; troop type names are shown only once, even
    // though it runs after every dispatch.
    if (const auto names = m_names.find(kTroopTypesContext); names != m_names.end() && !m_troopTypesShown) {
        for (int type = 0; type < kTroopTypeCount; ++type)
            if (const auto found = names->second.find(OriginalTroopTypeName(type)); found != names->second.end()) {
                ShowTroopTypeNameAs(type, found->second);
                ++changed;
            }
        m_troopTypesShown = true;
    }
    return changed;
}

std::string CTableTranslator::SpeakerName(const std::string& name) const
{
    const auto speakers = m_names.find(kSpeakersContext);
    if (speakers == m_names.end())
        return "";
    const auto found = speakers->second.find(name);
    // An empty result means either no speakers context or no entry for this name.
    return found == speakers->second.end() ? "" : ShownTextToUtf8(found->second);
}

std::unique_ptr<GameLayer> MakeTableTranslationLayer(const CTableTranslator& translator)
{
    return std::make_unique<TableTranslationLayer>(translator);
}
