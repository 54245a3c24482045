// corvan-tool po check: what a translator should fix before a catalogue ships, one finding per
// line as FILE:LINE: what, and each catalogue's progress.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "PoGame.h"
#include "PoTool.h"
#include "data/TextEncoding.h"
#include "gfx/TextDrawing.h"
#include "translation/PoFile.h"
#include "translation/ScriptTranslator.h"
#include "translation/TableTexts.h"
#include "translation/TextContexts.h"

namespace fs = std::filesystem;

namespace {

// Where the game shows a script's texts (the balloons, the choice list, the staff roll): the
// balloon's text box is 460 x 190 pixels, every text is set at a cell height of 26, bold.
constexpr int kTextSize = 26;
constexpr int kBalloonWidth = 460;
// 190 / 26 rounds down to 7 lines, which take 182 pixels.
constexpr int kBalloonLines = 190 / kTextSize;
constexpr int kScreenWidth = 800;
// The choice list stands a frame's width in from the screen's edge at the least.
constexpr int kAnswerRoom = kScreenWidth - 2 * 20;
constexpr int kStaffRollWidth = 799;

// Counts these as a full cell: Hangul Jamo, the CJK blocks from the radicals through Yi, Hangul
// syllables, compatibility ideographs, CJK compatibility forms, fullwidth forms, and every code
// point from 0x1F300 up.
bool IsWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x1F300;
}

// Without the game's font: every wide character a full cell, every other one 0.6 of a cell
// (wider than most Latin letters in any face), wrapped at spaces. It errs towards warning.
TextExtent Estimate(const std::string& utf8, int size, int maxWidth)
{
    // Spaces and wide characters end a word. A line breaks before a character only if it already
    // holds a finished word, so one overlong word on an empty line is never split. At size 26 and
    // width 460, 17 wide characters fill 442 pixels, and the 18th would make 468, so it starts
    // line two.
    TextExtent extent;
    const std::u32string text = CodePointsOf(utf8);
    int lineWidth = 0;
    int wordWidth = 0;
    int lines = 1;
    // A narrow character at size 26 counts 26 * 6 / 10 = 15 pixels.
    auto widthOf = [&](char32_t c) { return IsWide(c) ? size : size * 6 / 10; };
    for (char32_t c : text) {
        if (c == '\n') {
            extent.width = std::max(extent.width, lineWidth + wordWidth);
            lineWidth = wordWidth = 0;
            ++lines;
            continue;
        }
        const int w = widthOf(c);
        if (c == ' ' || IsWide(c)) {
            lineWidth += wordWidth;
            wordWidth = 0;
        }
        if (lineWidth + wordWidth + w > maxWidth && lineWidth > 0) {
            extent.width = std::max(extent.width, lineWidth);
            lineWidth = 0;
            ++lines;
        }
        // A space at the very start of a line, for example just after a wrap, takes no width.
        if (c == ' ' && lineWidth == 0 && wordWidth == 0)
            continue;
        wordWidth += w;
    }
    extent.width = std::max(extent.width, lineWidth + wordWidth);
    // The height is lines times the cell size, which callers divide back by kTextSize to get the
    // line count.
    extent.height = lines * size;
    return extent;
}

TextExtent Measure(const std::string& utf8, int maxWidth)
{
    const TextExtent measured = MeasureUtf8Text(utf8, kTextSize, true, maxWidth);
    // A height of 0 for a non-empty text means no font could measure it, so the estimate takes
    // over; an empty text keeps the measured result.
    return measured.height > 0 || utf8.empty() ? measured : Estimate(utf8, kTextSize, maxWidth);
}

// Why the translation does not fit where the game shows a text of that kind; empty when it does.
std::string WhyNotFitting(ScriptTextKind kind, bool staffRoll, const std::string& text)
{
    switch (kind) {
    case ScriptTextKind::Narration:
        if (staffRoll) {
            // A width of 100000 does not wrap, so the extent is the widest single line.
            const TextExtent e = Measure(text, 100000);
            if (e.width > kStaffRollWidth)
                return "this staff-roll line is " + std::to_string(e.width) + " pixels wide; the screen holds " +
                       std::to_string(kStaffRollWidth);
            return {};
        }
        // Narration outside the staff roll goes into a balloon and is checked like speech.
        [[fallthrough]];
    case ScriptTextKind::Speech:
    case ScriptTextKind::Question: {
        const int lines = Measure(text, kBalloonWidth).height / kTextSize;
        if (lines > kBalloonLines)
            return "takes " + std::to_string(lines) + " lines; the balloon holds " + std::to_string(kBalloonLines);
        return {};
    }
    case ScriptTextKind::Answer: {
        const TextExtent e = Measure(text, 100000);
        if (e.width > kAnswerRoom)
            return "this answer is " + std::to_string(e.width) + " pixels wide; the screen holds " +
                   std::to_string(kAnswerRoom);
        return {};
    }
    }
    return {};
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : " ") + n;
    // An empty list reads "none", so a finding can say, for example, that the original has none.
    return out.empty() ? "none" : out;
}

std::string FirstCharacter(const std::string& utf8, size_t at)
{
    // at is a byte offset; the loop takes in the continuation bytes (10xxxxxx) that follow it, so
    // a whole UTF-8 character is returned.
    size_t end = at + 1;
    while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
        ++end;
    return utf8.substr(at, end - at);
}

struct Progress {
    int translated = 0;
    int fuzzy = 0;
    int untranslated = 0;
};

// Findings about the script's own texts, whatever the catalogue holds.
void CheckScript(const ScriptCatalogueTexts& texts, const std::string& path, std::vector<std::string>& findings)
{
    // Runs for every script that can be read, whether or not a catalogue exists for it.
    for (const ScriptText& t : texts.texts) {
        // A bare LF after a double-byte character is kept in the line: the next line of the
        // file became part of this text.
        if (t.text.find('\n') != std::string::npos)
            findings.push_back(path + ":" + std::to_string(t.fileLine) +
                               ": this text runs on into the next line of the file (its line ends in a double-byte "
                               "character and a bare LF); end the line with CR LF or punctuation");
    }
}

void CheckCatalogue(const fs::path& po, const ScriptSource* script, std::vector<std::string>& findings)
{
    const std::string file = po.string();
    // at(0) gives "FILE: " with no line number.
    auto at = [&](int line) { return file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": "; };
    PoCatalogue catalogue = ReadPoFile(file);
    for (const std::string& e : catalogue.errors)
        findings.push_back(PoErrorAt(file, e));
    // Parse errors are reported even for a file that could not be opened, and then nothing more is
    // checked in it.
    if (!catalogue.opened)
        return;
    if (!script) {
        findings.push_back(at(0) + "names no script of the game");
        return;
    }
    std::string bytes;
    if (const std::string why = ReadScriptBytes(script->path, bytes); !why.empty()) {
        findings.push_back(script->path.string() + ": " + why);
        return;
    }
    const std::string fileName = script->name + ".sin";
    const ScriptCatalogueTexts texts = CatalogueTextsOf(bytes, fileName);
    // Runs before the entries are looked up by context and msgid below.
    UpgradeLineContexts(catalogue, fileName, texts.texts, texts.contexts);
    std::map<std::pair<std::string, std::string>, size_t> byKey;
    // contexts and msgids run parallel to texts; if two texts share a key, the later index is
    // kept.
    for (size_t i = 0; i < texts.texts.size(); ++i)
        byKey[{texts.contexts[i], texts.msgids[i]}] = i;

    Progress progress;
    std::map<std::pair<std::string, std::string>, int> seen;
    for (const PoEntry& e : catalogue.entries) {
        // Findings about a translation point at its msgstr line when that is known, otherwise at
        // the entry's line.
        const int line = e.msgstrLine ? e.msgstrLine : e.line;
        // Counted before the duplicate and stale checks, so those entries also appear in the
        // progress line.
        if (e.msgstr.empty())
            ++progress.untranslated;
        else if (e.fuzzy)
            ++progress.fuzzy;
        else
            ++progress.translated;
        // seen keeps the first line for each key, so a repeat is reported with both lines and then
        // skipped.
        const auto [first, fresh] = seen.emplace(std::make_pair(e.context, e.msgid), e.line);
        if (!fresh) {
            findings.push_back(at(e.line) + "a second entry for \"" + e.msgid + "\" under " + e.context +
                               " (the first is at line " + std::to_string(first->second) + ")");
            continue;
        }
        const auto found = byKey.find({e.context, e.msgid});
        if (found == byKey.end()) {
            findings.push_back(at(e.line) + "stale: " + fileName + " has no text \"" + e.msgid + "\" under " +
                               e.context + "; run po update");
            continue;
        }
        // Untranslated and fuzzy entries skip the placeholder, fit and code page checks.
        if (e.msgstr.empty() || e.fuzzy)
            continue;
        const ScriptText& text = texts.texts[found->second];
        std::vector<std::string> want = PlaceholdersOf(e.msgid);
        std::vector<std::string> got = PlaceholdersOf(e.msgstr);
        // Sorting makes the order irrelevant while counts still matter: {A, B} matches {B, A}, but
        // {A, A} does not match {A}.
        std::sort(want.begin(), want.end());
        std::sort(got.begin(), got.end());
        if (want != got)
            findings.push_back(at(line) + "the placeholders differ: the original has " + Joined(want) +
                               ", the translation " + Joined(got));
        // Only a catalogue for the file named exactly "staff.sin" is measured as a staff roll.
        if (const std::string why = WhyNotFitting(text.kind, fileName == "staff.sin", e.msgstr); !why.empty())
            findings.push_back(at(line) + "does not fit: " + why);
        size_t bad = 0;
        // When the conversion fails, bad holds the byte offset of the first character that cannot
        // be converted.
        if (!Utf8ToGbk(e.msgstr, &bad))
            findings.push_back(at(line) + "code page 936 cannot hold \"" + FirstCharacter(e.msgstr, bad) +
                               "\": po inject cannot put this translation into the script");
    }
    // Printed as each catalogue is checked, before RunCheck prints all the findings together.
    std::printf("%s: %d translated, %d fuzzy, %d untranslated\n", file.c_str(), progress.translated, progress.fuzzy,
                progress.untranslated);
}

// The tables' catalogue: progress and stale names (the tables are never injected, and a name
// is drawn on one line, so code page and room do not matter there).
void CheckTables(const fs::path& po, const std::string& gameDir, std::vector<std::string>& findings)
{
    const std::string file = po.string();
    const PoCatalogue catalogue = ReadPoFile(file);
    for (const std::string& e : catalogue.errors)
        findings.push_back(PoErrorAt(file, e));
    if (!catalogue.opened)
        return;
    std::set<std::pair<std::string, std::string>> names;
    // TableTemplate may add its own findings while it builds the known names.
    for (const PotEntry& e : TableTemplate(gameDir, findings))
        names.emplace(e.context, e.msgid);
    Progress progress;
    for (const PoEntry& e : catalogue.entries) {
        if (e.msgstr.empty())
            ++progress.untranslated;
        else if (e.fuzzy)
            ++progress.fuzzy;
        else
            ++progress.translated;
        if (!names.count({e.context, e.msgid}))
            findings.push_back(file + ":" + std::to_string(e.line) + ": stale: " + e.context + " has no name \"" +
                               e.msgid + "\"; run po update");
    }
    std::printf("%s: %d translated, %d fuzzy, %d untranslated\n", file.c_str(), progress.translated, progress.fuzzy,
                progress.untranslated);
}

}  // namespace

int RunCheck(int argc, char** argv)
{
    // --lang-font FILE measures with the face the translation will be played with (the game's
    // --font); without it, with the game's default face, or an estimate when there is none.
    if (argc == 5 && !std::strcmp(argv[3], "--lang-font")) {
        std::error_code ec;
        if (!fs::is_regular_file(argv[4], ec))
            return PoUsage("--lang-font names no font file");
        SetTextFontFile(argv[4]);
    } else if (argc != 3)
        return PoUsage("po check needs GAMEDIR and PODIR, and takes --lang-font FILE");
    std::vector<ScriptSource> scripts;
    std::vector<std::string> findings;
    // When the scripts cannot be found, the tool returns 1 at once.
    if (!FindScripts(argv[1], scripts, findings))
        return 1;
    std::map<std::string, const ScriptSource*> byName;
    for (const ScriptSource& s : scripts) {
        // byName points into scripts, which stays unchanged from here on.
        byName[s.name] = &s;
        std::string bytes;
        // A script that cannot be read is skipped here; CheckCatalogue reports the read error if a
        // catalogue names it.
        if (ReadScriptBytes(s.path, bytes).empty())
            CheckScript(CatalogueTextsOf(bytes, s.name + ".sin"), s.path.string(), findings);
    }
    std::vector<fs::path> catalogues;
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(argv[2], ec)) {
        std::string ext = item.path().extension().string();
        // Lower-casing the extension makes ".PO" count too.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == ".po")
            catalogues.push_back(item.path());
    }
    if (ec) {
        std::fprintf(stderr, "corvan-tool po: %s: %s\n", argv[2], ec.message().c_str());
        return 1;
    }
    // Sorting by path makes the progress lines come out in the same order on every run.
    std::sort(catalogues.begin(), catalogues.end());
    for (const fs::path& po : catalogues) {
        const std::string name = ScriptNameOf(po.stem().string());
        // The tables' catalogue is checked against the game's tables, not against a script.
        if (name == kTablesCatalogue) {
            CheckTables(po, argv[1], findings);
            continue;
        }
        const auto script = byName.find(name);
        // A catalogue that matches no script is reported by CheckCatalogue as naming none.
        CheckCatalogue(po, script == byName.end() ? nullptr : script->second, findings);
    }
    for (const std::string& f : findings)
        std::printf("%s\n", f.c_str());
    // Any finding at all, including a script text that runs on with no catalogue checked, makes
    // the exit code 1.
    return findings.empty() ? 0 : 1;
}
