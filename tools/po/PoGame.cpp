/*
 * Gathers a game's .sin scripts and turns their texts into PO template entries for the po
 * subcommands. FindScripts resolves the SIN folder and groups script files by ScriptNameOf, so
 * colliding names become problems instead of scripts. ReadScriptBytes then loads each script,
 * CatalogueTextsOf parses it into index-aligned texts, contexts and UTF-8 msgids, and TemplateOf
 * turns those into entries with translator comments. TableTemplate builds the table-name entries
 * and rescans the scripts itself to add each speaker name once. TemplateHeader supplies the
 * project name and creation date that every template shares.
 */
#include "PoGame.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <set>

#include "data/ConstantTables.h"
#include "data/TextEncoding.h"
#include "platform/FileLookup.h"
#include "platform/FileReader.h"
#include "script/ScriptReader.h"
#include "translation/ScriptTranslator.h"
#include "translation/TableTexts.h"
#include "translation/TextContexts.h"

namespace fs = std::filesystem;

std::u32string CodePointsOf(const std::string& utf8)
{
    std::u32string out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        // The sequence length comes from the lead byte: below 0x80 gives one byte, below 0xE0 two,
        // below 0xF0 three, otherwise four. For "é" (C3 A9) the lead 0xC3 gives n=2.
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // Only the payload bits of the lead byte are kept: 5 bits for two-byte sequences, 4 for
        // three, 3 for four. For example, 0xC3 & 0x1F = 0x03.
        char32_t c = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
        // Each continuation byte adds six bits, and the bound on i + k stops at the end of the
        // string. For C3 A9 this gives (0x03 << 6) | 0x29 = 0xE9.
        for (int k = 1; k < n && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(c);
        // The index advances by the full length n even when fewer bytes remained, which pushes i
        // past size and ends the loop.
        i += n;
    }
    return out;
}

bool FindScripts(const std::string& gameDir, std::vector<ScriptSource>& scripts, std::vector<std::string>& problems)
{
    FileLookup lookup(gameDir);
    const std::optional<fs::path> sin = lookup.Resolve("SIN");
    std::error_code ec;
    // A missing SIN folder, or one that is not a directory, makes the function return false, not
    // an empty list, so every subcommand stops here.
    if (!sin || !fs::is_directory(*sin, ec)) {
        std::fprintf(stderr, "corvan-tool po: %s has no SIN folder\n", gameDir.c_str());
        return false;
    }
    // Files that ScriptNameOf maps to the same name land in one bucket, and the map keeps the
    // scripts ordered by that name for every later loop.
    std::map<std::string, std::vector<fs::path>> byName;
    for (const auto& item : fs::directory_iterator(*sin, ec)) {
        std::string ext = item.path().extension().string();
        // The extension is lowercased through unsigned char, so ".SIN" and ".Sin" also match and
        // std::tolower stays defined for high bytes.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == ".sin" && item.is_regular_file(ec))
            byName[ScriptNameOf(item.path().string())].push_back(item.path());
    }
    for (auto& [name, paths] : byName) {
        // Only a lone file becomes a script. A bucket of two or more is reported, and none of its
        // files is used.
        if (paths.size() == 1) {
            scripts.push_back({name, paths.front()});
            continue;
        }
        // The paths are sorted so the message lists them the same way on every run.
        std::sort(paths.begin(), paths.end());
        std::string list;
        for (const fs::path& p : paths)
            list += (list.empty() ? "" : " and ") + p.string();
        problems.push_back(list + ": names that differ only in case; the game reads only one of them");
    }
    // Returns true even when collisions were added to `problems`; callers decide what those cost.
    return true;
}

bool FindScriptsAndFolder(const std::string& gameDir, const std::string& outDir, std::vector<ScriptSource>& scripts,
                          std::vector<std::string>& problems)
{
    if (!FindScripts(gameDir, scripts, problems))
        return false;
    std::error_code ec;
    // Errors from creating the folder are not checked here. The is_directory test catches both a
    // failed create and an existing non-folder.
    fs::create_directories(outDir, ec);
    if (!fs::is_directory(outDir, ec)) {
        std::fprintf(stderr, "corvan-tool po: cannot make the folder %s\n", outDir.c_str());
        return false;
    }
    return true;
}

std::string ReadScriptBytes(const fs::path& path, std::string& bytes)
{
    const FileReadResult read = ReadRegularFile(path, kMaxScriptFileBytes, bytes);
    // An empty result means success. A failed read without a reason still gets one, so callers can
    // test with empty().
    return read.Ok() ? std::string() : read.why.empty() ? "cannot be read" : read.why;
}

ScriptCatalogueTexts CatalogueTextsOf(const std::string& bytes, const std::string& fileName)
{
    ScriptCatalogueTexts out;
    // texts, contexts and msgids stay index-aligned: element i of each describes the same text,
    // which TemplateOf relies on.
    out.file = ReadScriptFile(bytes);
    out.texts = FindScriptTexts(out.file);
    out.contexts = TextContexts(fileName, out.file, out.texts);
    for (const ScriptText& t : out.texts)
        out.msgids.push_back(GbkToUtf8(t.text));
    return out;
}

std::vector<std::string> PlaceholdersOf(const std::string& text)
{
    std::vector<std::string> names;
    size_t from = 0;
    for (;;) {
        const size_t p = text.find('@', from);
        // When no '@' is left, p is npos and so is q, which ends the loop.
        const size_t q = p == std::string::npos ? p : text.find('@', p + 1);
        if (q == std::string::npos)
            break;
        const std::string name = text.substr(p, q - p + 1);
        // "@@" and references across spaces are ordinary text, not variables a script sets.
        if (q > p + 1 && name.find_first_of(" \t") == std::string::npos) {
            names.push_back(name);
            from = q + 1;
        } else {
            // The search moves past just the first '@', so the second one can open the next
            // reference. In "@@name@" the "@@" is skipped and "@name@" is found starting from
            // position 1.
            from = p + 1;
        }
    }
    return names;
}

namespace {

// The POT-Creation-Date of templates made now: SOURCE_DATE_EPOCH when it is set (reproducible
// builds), else a fixed date, so extracting the same game twice gives the same bytes.
std::string PotCreationDate()
{
    // The date of the engine's first catalogues, when the build does not give one.
    time_t when = 1767225600;  // 2026-01-01 00:00 UTC
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
        char* end = nullptr;
        const long long value = std::strtoll(epoch, &end, 10);
        // The variable is used only when the whole string is a non-negative decimal number; values
        // such as "12x" or "-5" keep the default.
        if (end != epoch && *end == '\0' && value >= 0)
            when = static_cast<time_t>(value);
    }
    std::tm utc{};
    gmtime_r(&when, &utc);
    char text[32];
    // The time is converted with gmtime_r, so the offset is always +0000 whatever the machine's
    // time zone.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M+0000", &utc);
    return text;
}

}  // namespace

namespace {

std::string WhatItIs(const ScriptText& text, const std::string& fileName)
{
    switch (text.kind) {
    case ScriptTextKind::Narration:
        // Narration in staff.sin is labelled as the staff roll; a kind not listed in the switch
        // gets an empty comment.
        return fileName == "staff.sin" ? "staff roll" : "narration";
    case ScriptTextKind::Speech:
        return "speech of " + GbkToUtf8(text.speaker);
    case ScriptTextKind::Question:
        return "question";
    case ScriptTextKind::Answer:
        return "answer of a choice";
    }
    return {};
}

}  // namespace

std::vector<PotEntry> TemplateOf(const ScriptCatalogueTexts& texts, const std::string& fileName,
                                 const std::string& path, std::vector<std::string>& problems)
{
    std::vector<PotEntry> entries;
    for (size_t i = 0; i < texts.texts.size(); ++i) {
        const ScriptText& text = texts.texts[i];
        size_t bad = 0;
        // Converting from "UTF-8" serves as a validity check. On failure, `bad` is the offset of
        // the first offending byte, which is printed as \xNN (4 characters plus the terminator fit
        // in 8), and only this text is dropped.
        if (!ToUtf8(texts.msgids[i], "UTF-8", &bad)) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "\\x%02x", static_cast<unsigned char>(texts.msgids[i][bad]));
            problems.push_back(path + ":" + std::to_string(text.fileLine) + ": the byte " + byte +
                               " starts no code page 936 character");
            continue;
        }
        PotEntry entry;
        entry.context = texts.contexts[i];
        entry.msgid = texts.msgids[i];
        entry.comment = WhatItIs(text, fileName);
        const std::vector<std::string> names = PlaceholdersOf(entry.msgid);
        if (!names.empty()) {
            // For example, a speech holding @name@ and @gold@ gets the comment "speech of X;
            // placeholders: @name@ @gold@".
            entry.comment += "; placeholders:";
            for (const std::string& n : names)
                entry.comment += " " + n;
        }
        entry.file = fileName;
        entry.line = text.fileLine;
        entries.push_back(std::move(entry));
    }
    return entries;
}

namespace {

bool InFaceTable(const std::string& name)
{
    // Index 0 of g_speakerNames and null slots are never matched.
    return std::any_of(g_speakerNames.begin() + 1, g_speakerNames.end(),
                       [&name](const char* known) { return known && name == known; });
}

// The speakers the scripts' speech names, once each where first heard: the text history shows
// them. The scripts' own faults are reported with the scripts' catalogues, not here.
void AddSpeakerEntries(const std::string& gameDir, std::vector<PotEntry>& entries)
{
    std::vector<ScriptSource> scripts;
    std::vector<std::string> ignored;
    if (!FindScripts(gameDir, scripts, ignored))
        return;
    std::set<std::string> seen;
    for (const ScriptSource& script : scripts) {
        std::string bytes;
        // An unreadable script is skipped silently here, since extract and update already report
        // it.
        if (!ReadScriptBytes(script.path, bytes).empty())
            continue;
        const std::string fileName = script.name + ".sin";
        const ScriptFile file = ReadScriptFile(bytes);
        for (const ScriptText& text : FindScriptTexts(file)) {
            // De-duplication uses the raw speaker bytes, so the reference kept is the first speech
            // in script-name order, then file order.
            if (text.kind != ScriptTextKind::Speech || !InFaceTable(text.speaker) || !seen.insert(text.speaker).second)
                continue;
            PotEntry entry;
            entry.context = kSpeakersContext;
            entry.msgid = GbkToUtf8(text.speaker);
            entry.comment = "speaker's name; shown in the text history";
            entry.file = fileName;
            entry.line = text.fileLine;
            entries.push_back(std::move(entry));
        }
    }
}

}  // namespace

std::vector<PotEntry> TableTemplate(const std::string& gameDir, std::vector<std::string>& problems)
{
    std::vector<PotEntry> entries;
    for (const TableText& t : FindTableTexts(gameDir, problems)) {
        PotEntry entry;
        entry.context = t.table;
        entry.msgid = GbkToUtf8(t.name);
        // Unlike TemplateOf, this check needs no offset, so the message names no byte.
        if (!ToUtf8(entry.msgid, "UTF-8")) {
            problems.push_back("DAT/" + t.table + ":" + std::to_string(t.fileLine) +
                               ": the name holds a byte that starts no code page 936 character");
            continue;
        }
        entry.comment = t.what;
        // A name with no positive line gets no file reference, only its line value.
        if (t.fileLine > 0)
            entry.file = t.table;
        entry.line = t.fileLine;
        entries.push_back(std::move(entry));
    }
    // Speaker names follow the table names, in their own context.
    AddSpeakerEntries(gameDir, entries);
    return entries;
}

PotHeader TemplateHeader(const std::string& gameDir)
{
    PotHeader header;
    std::error_code ec;
    // weakly_canonical turns "." or "foo/.." into a real folder name. If the last component is
    // still empty, the parent's name is tried; if that is empty too, the header keeps its default
    // project.
    fs::path folder = fs::weakly_canonical(fs::absolute(gameDir, ec), ec);
    std::string name = folder.filename().string();
    if (name.empty())
        name = folder.parent_path().filename().string();
    if (!name.empty())
        header.project = name;
    header.creationDate = PotCreationDate();
    return header;
}

void PrintAll(const std::vector<std::string>& lines)
{
    // Each problem goes to stderr on its own line, in the order collected.
    for (const std::string& line : lines)
        std::fprintf(stderr, "%s\n", line.c_str());
}
