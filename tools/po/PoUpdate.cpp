// corvan-tool po update: the catalogues brought up to date with the scripts. The merge itself
// is gettext's own: the msgmerge program (Debian package gettext), so entries keep their
// translations exactly as gettext projects expect, and a changed text becomes fuzzy with its
// previous text ("#| msgid").
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "PoGame.h"
#include "PoTool.h"
#include "common/RunProgram.h"
#include "data/AtomicFile.h"
#include "platform/FileReader.h"
#include "translation/PoFile.h"
#include "translation/TableTexts.h"
#include "translation/TextContexts.h"

namespace fs = std::filesystem;

namespace {

using Key = std::pair<std::string, std::string>;
std::string ReadAll(const fs::path& path)
{
    std::string bytes;
    ReadRegularFile(path, kMaxPoFileBytes, bytes);
    return bytes;
}

std::string Quote(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out + "\"";
}

// How alike two texts are, 0 to 1: twice their longest common subsequence of characters over
// their total length.
double Likeness(const std::string& a, const std::string& b)
{
    const std::u32string x = CodePointsOf(a), y = CodePointsOf(b);
    if (x.empty() && y.empty())
        return 1;
    std::vector<size_t> row(y.size() + 1, 0), prev(y.size() + 1, 0);
    for (size_t i = 1; i <= x.size(); ++i) {
        for (size_t j = 1; j <= y.size(); ++j)
            row[j] = x[i - 1] == y[j - 1] ? prev[j - 1] + 1 : std::max(prev[j], row[j - 1]);
        std::swap(row, prev);
    }
    return 2.0 * static_cast<double>(prev[y.size()]) / static_cast<double>(x.size() + y.size());
}

// msgmerge finds the old translation of a changed text by n-grams, which short texts in
// Chinese or Japanese seldom share: a few characters changed give a new, empty entry and the
// translation goes to the obsolete ones. So a changed text is paired here with the most alike
// translated entry of the same context that the script no longer has, and that entry is given
// the new text, marked fuzzy with its previous text, before msgmerge sees it.
struct FuzzyEdit {
    const PoEntry* old;
    std::string newMsgid;
};

std::vector<FuzzyEdit> PairChangedTexts(const PoCatalogue& catalogue, const std::vector<PotEntry>& entries)
{
    constexpr double kAlikeEnough = 0.5;
    std::set<Key> wanted, had;
    for (const PotEntry& e : entries)
        wanted.emplace(e.context, e.msgid);
    for (const PoEntry& e : catalogue.entries)
        had.emplace(e.context, e.msgid);
    std::vector<const PoEntry*> gone;
    for (const PoEntry& e : catalogue.entries)
        if (!e.msgstr.empty() && !e.fuzzy && !wanted.count({e.context, e.msgid}))
            gone.push_back(&e);
    std::vector<FuzzyEdit> edits;
    std::set<const PoEntry*> used;
    for (const PotEntry& e : entries) {
        if (had.count({e.context, e.msgid}))
            continue;
        const PoEntry* best = nullptr;
        double bestLikeness = kAlikeEnough;
        for (const PoEntry* g : gone) {
            if (g->context != e.context || used.count(g))
                continue;
            const double likeness = Likeness(g->msgid, e.msgid);
            if (likeness >= bestLikeness) {
                best = g;
                bestLikeness = likeness;
            }
        }
        if (best) {
            used.insert(best);
            edits.push_back({best, e.msgid});
        }
    }
    return edits;
}

// The catalogue made ready for msgmerge by editing its text, so everything else in the file
// (comments, flags, obsolete entries) stays: entries keyed on line numbers get today's
// contexts (`texts`, for a script's catalogue), and changed texts are paired with their old
// translations. False with a reason when it cannot.
bool UpgradeFile(const fs::path& po, const fs::path& out, const ScriptCatalogueTexts* texts,
                 const std::vector<PotEntry>& entries, const std::string& fileName, int& converted,
                 PoCatalogue& upgraded, std::string& why)
{
    PoCatalogue catalogue = ReadPoFile(po.string());
    fs::path source = po;
    if (catalogue.charset != "UTF-8" && catalogue.charset != "utf-8") {
        // New contexts may hold labels in any script; write them into a UTF-8 copy.
        const fs::path converted = fs::path(out).replace_extension(".utf8.po");
        if (RunProgram({"msgconv", "--to-code=UTF-8", "-o", converted.string(), po.string()}) != 0) {
            why = "msgconv could not convert it to UTF-8";
            return false;
        }
        source = converted;
        catalogue = ReadPoFile(source.string());
    }
    const PoCatalogue before = catalogue;
    if (texts)
        converted = UpgradeLineContexts(catalogue, fileName, texts->texts, texts->contexts);
    std::vector<std::string> lines;
    {
        const std::string bytes = ReadAll(source);
        size_t at = 0;
        while (at <= bytes.size()) {
            const size_t end = bytes.find('\n', at);
            lines.push_back(bytes.substr(at, end == std::string::npos ? std::string::npos : end - at));
            if (end == std::string::npos)
                break;
            at = end + 1;
        }
    }
    for (size_t i = 0; i < catalogue.entries.size(); ++i) {
        const PoEntry& now = catalogue.entries[i];
        if (now.context == before.entries[i].context)
            continue;
        const size_t line = static_cast<size_t>(now.line);
        if (line == 0 || line > lines.size() || lines[line - 1].compare(0, 7, "msgctxt") != 0) {
            why = "cannot find the msgctxt line of the entry \"" + now.msgid + "\"";
            return false;
        }
        lines[line - 1] = "msgctxt " + Quote(now.context);
    }
    upgraded = catalogue;
    // From the bottom up, so the lines of the entries above stay where they are.
    std::vector<FuzzyEdit> edits = PairChangedTexts(catalogue, entries);
    std::sort(edits.begin(), edits.end(), [](const FuzzyEdit& a, const FuzzyEdit& b) { return a.old->line > b.old->line; });
    for (const FuzzyEdit& edit : edits) {
        const PoEntry& e = *edit.old;
        size_t msgid = static_cast<size_t>(e.line);  // from 1
        while (msgid <= lines.size() && lines[msgid - 1].compare(0, 6, "msgid ") != 0)
            ++msgid;
        if (e.line <= 0 || e.msgstrLine <= 0 || msgid >= static_cast<size_t>(e.msgstrLine))
            continue;
        lines.erase(lines.begin() + static_cast<long>(msgid - 1), lines.begin() + (e.msgstrLine - 1));
        lines.insert(lines.begin() + static_cast<long>(msgid - 1), "msgid " + Quote(edit.newMsgid));
        // Its flags, if it has any, are the comment line right above the entry.
        const size_t first = static_cast<size_t>(e.line) - 1;
        std::vector<std::string> head = {"#| msgid " + Quote(e.msgid)};
        if (first > 0 && lines[first - 1].compare(0, 2, "#,") == 0)
            lines[first - 1] += ", fuzzy";
        else
            head.insert(head.begin(), "#, fuzzy");
        lines.insert(lines.begin() + static_cast<long>(first), head.begin(), head.end());
    }
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i)
        text += lines[i] + (i + 1 < lines.size() ? "\n" : "");
    if (!WriteFileAtomically(out, text.data(), text.size())) {
        why = "cannot write " + out.string();
        return false;
    }
    return true;
}

struct MergeCounts {
    int added = 0;
    int changed = 0;
    int removed = 0;
};

MergeCounts CountChanges(const PoCatalogue& before, const PoCatalogue& after)
{
    std::set<Key> old;
    for (const PoEntry& e : before.entries)
        old.emplace(e.context, e.msgid);
    MergeCounts counts;
    for (const PoEntry& e : after.entries) {
        if (old.count({e.context, e.msgid}))
            continue;
        if (e.fuzzy && !e.previousMsgid.empty())
            ++counts.changed;
        else
            ++counts.added;
    }
    counts.removed = after.obsolete > before.obsolete ? after.obsolete - before.obsolete : 0;
    return counts;
}

// Brings one catalogue up to date with its template. `texts` are the script's, for
// catalogues keyed on line numbers; none for the tables.
bool MergeOne(const std::string& name, const std::vector<PotEntry>& entries, const ScriptCatalogueTexts* texts,
              const fs::path& poDir, const fs::path& work, const PotHeader& header, std::vector<std::string>& problems)
{
    const fs::path pot = work / (name + ".pot");
    std::string error;
    if (!WritePotFile(pot.string(), header, entries, error)) {
        problems.push_back(error);
        return false;
    }
    const fs::path po = poDir / (name + ".po");
    std::error_code ec;
    if (!fs::exists(po, ec) && !fs::is_symlink(po, ec)) {
        const std::string text = ReadAll(pot);
        if (!WriteFileAtomically(po, text.data(), text.size())) {
            problems.push_back("cannot write " + po.string());
            return false;
        }
        std::printf("%s: %zu new, 0 changed, 0 removed\n", po.c_str(), entries.size());
        return true;
    }
    const PoCatalogue current = ReadPoFile(po.string());
    if (!current.errors.empty() || !current.opened) {
        for (const std::string& e : current.errors)
            problems.push_back(PoErrorAt(po.string(), e));
        problems.push_back(po.string() + ": not updated until it reads without errors");
        return false;
    }
    const fs::path upgraded = work / (name + ".old.po");
    int converted = 0;
    PoCatalogue before;
    if (!UpgradeFile(po, upgraded, texts, entries, name + ".sin", converted, before, error)) {
        problems.push_back(po.string() + ": " + error);
        return false;
    }
    const fs::path merged = work / (name + ".po");
    const int status = RunProgram({"msgmerge", "--quiet", "--previous", "--no-wrap", "-o", merged.string(),
                                   upgraded.string(), pot.string()});
    if (status != 0) {
        problems.push_back(po.string() + (status < 0 ? ": cannot run msgmerge (Debian package gettext)"
                                                     : ": msgmerge could not merge it"));
        return false;
    }
    const MergeCounts counts = CountChanges(before, ReadPoFile(merged.string()));
    const std::string text = ReadAll(merged);
    if (text != ReadAll(po) && !WriteFileAtomically(po, text.data(), text.size())) {
        problems.push_back("cannot write " + po.string());
        return false;
    }
    std::printf("%s: %d new, %d changed, %d removed", po.c_str(), counts.added, counts.changed, counts.removed);
    if (converted > 0)
        std::printf(" (%d converted from line numbers)", converted);
    std::printf("\n");
    return true;
}

bool UpdateScript(const ScriptSource& script, const fs::path& poDir, const fs::path& work, const PotHeader& header,
                  std::vector<std::string>& problems)
{
    std::string bytes;
    if (const std::string why = ReadScriptBytes(script.path, bytes); !why.empty()) {
        problems.push_back(script.path.string() + ": " + why);
        return false;
    }
    const std::string fileName = script.name + ".sin";
    const ScriptCatalogueTexts texts = CatalogueTextsOf(bytes, fileName);
    std::vector<std::string> bad;
    const std::vector<PotEntry> entries = TemplateOf(texts, fileName, script.path.string(), bad);
    if (!bad.empty()) {
        problems.insert(problems.end(), bad.begin(), bad.end());
        return false;
    }
    return MergeOne(script.name, entries, &texts, poDir, work, header, problems);
}

}  // namespace

int RunUpdate(int argc, char** argv)
{
    if (argc != 3)
        return PoUsage("po update needs GAMEDIR and PODIR");
    std::vector<ScriptSource> scripts;
    std::vector<std::string> problems;
    if (!FindScriptsAndFolder(argv[1], argv[2], scripts, problems))
        return 1;
    std::error_code ec;
    const fs::path work = fs::temp_directory_path(ec) / ("corvan-po-update-" + std::to_string(getpid()));
    fs::create_directories(work, ec);
    const PotHeader header = TemplateHeader(argv[1]);
    for (const ScriptSource& script : scripts)
        UpdateScript(script, argv[2], work, header, problems);
    const std::vector<PotEntry> tables = TableTemplate(argv[1], problems);
    if (!tables.empty())
        MergeOne(kTablesCatalogue, tables, nullptr, argv[2], work, header, problems);
    fs::remove_all(work, ec);
    if (!problems.empty()) {
        PrintAll(problems);
        return 1;
    }
    return 0;
}
