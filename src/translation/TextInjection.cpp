#include "translation/TextInjection.h"

#include <algorithm>
#include <map>
#include <optional>

#include "data/TextEncoding.h"
#include "script/ScriptEngine.h"
#include "script/ScriptReader.h"
#include "platform/FileReader.h"
#include "translation/ScriptTexts.h"
#include "translation/TextContexts.h"

namespace {

struct Replacement {
    size_t text;  // index into the script's texts
    std::string bytes;
    int poLine;
};

// How the engine's double-byte rule leaves off after the bytes: 0 on a single-byte character,
// 1 on a lead byte still waiting for its second byte, 2 right after a double-byte character.
int EndState(std::string_view bytes)
{
    int state = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (IsLeadByte(static_cast<unsigned char>(bytes[i]))) {
            state = i + 1 < bytes.size() ? 2 : 1;
            ++i;
        } else {
            state = 0;
        }
    }
    return state;
}

std::string FirstCharacter(std::string_view utf8, size_t at)
{
    size_t end = at + 1;
    while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
        ++end;
    return std::string(utf8.substr(at, end - at));
}

// Why the game would not read the new bytes back as the same kind of text; empty when it would.
// `next` is the byte after the text in the file (0 at the end).
std::string WhyUnreadable(const ScriptText& old, std::string_view bytes, char next)
{
    if (bytes.find_first_of("\r\n") != std::string_view::npos)
        return "a translation cannot hold a line break";
    const int end = EndState(bytes);
    if ((next == '\n' && end != 0) || ((next == '\r' || next == ',') && end == 1))
        return "it ends in a character whose last byte the script reader pairs with the line end; "
               "end it with punctuation";
    switch (old.kind) {
    case ScriptTextKind::Narration:
        if (bytes.size() <= 1)
            return "a narration line of one byte is read as a blank line";
        if (!TextSpanOf(bytes, ScriptTextKind::Narration))
            return "a narration line cannot begin with '@', '#', ',', an apostrophe or \"%%\"";
        break;
    case ScriptTextKind::Speech:
        break;
    case ScriptTextKind::Question:
    case ScriptTextKind::Answer:
        if (FindByte(bytes, ',') >= 0)
            return "a choice's text cannot hold ',' (use the full-width comma)";
        if (old.kind == ScriptTextKind::Question && ScriptAtoi(bytes) != ScriptAtoi(old.text))
            return "a choice's question must begin with its count of answers, " +
                   std::to_string(ScriptAtoi(old.text));
        break;
    }
    return {};
}

std::string Splice(std::string_view fileBytes, bool complemented, const std::vector<ScriptText>& texts,
                   std::vector<const Replacement*> order)
{
    std::sort(order.begin(), order.end(),
              [&](const Replacement* a, const Replacement* b) { return texts[a->text].file.begin > texts[b->text].file.begin; });
    std::string out(fileBytes);
    for (const Replacement* r : order) {
        std::string stored = r->bytes;
        if (complemented)
            for (char& c : stored)
                c = static_cast<char>(~static_cast<unsigned char>(c));
        const TextSpan span = texts[r->text].file;
        out.replace(span.begin, span.end - span.begin, stored);
    }
    return out;
}

// Every line with its text cut out, and the texts: two scripts with the same shape and the
// expected texts read alike in the game.
struct ScriptShape {
    std::vector<std::string> skeleton;
    std::vector<std::pair<ScriptTextKind, std::string>> texts;
    bool operator==(const ScriptShape&) const = default;
};

ScriptShape ShapeOf(std::string_view bytes)
{
    const ScriptFile file = ReadScriptFile(bytes);
    ScriptShape shape;
    for (const ScriptFileLine& line : file.lines)
        shape.skeleton.push_back(line.text);
    for (const ScriptText& t : FindScriptTexts(file)) {
        const std::string& line = shape.skeleton[static_cast<size_t>(t.line)];
        const TextSpan span = *TextSpanOf(line, t.kind);
        std::string skeleton = line.substr(0, span.begin) + '\x01' + line.substr(span.end);
        // A CR right after a text is kept in the line or dropped by the reader depending on the
        // text's last character; either way it is part of the line end, not of what is read.
        if (skeleton.size() >= 2 && skeleton.compare(skeleton.size() - 2, 2, "\x01\r") == 0)
            skeleton.pop_back();
        shape.skeleton[static_cast<size_t>(t.line)] = std::move(skeleton);
        shape.texts.emplace_back(t.kind, t.text);
    }
    return shape;
}

// Why the game would not read the whole new file as it reads the old one; empty when it would.
std::string WhyUnreadableFile(std::string_view before, std::string_view after, bool complemented)
{
    if (after.size() > kMaxScriptFileBytes)
        return "the translated script would be " + std::to_string(after.size()) + " bytes, more than the game reads (" +
               std::to_string(kMaxScriptFileBytes) + ")";
    // A stored 0xFF ends the file where it stands; a NUL ends a text on its way to the host.
    const char stop = complemented ? '\0' : '\xFF';
    const char nul = complemented ? '\xFF' : '\0';
    auto count = [](std::string_view bytes, char c) { return std::count(bytes.begin(), bytes.end(), c); };
    if (count(after, stop) > count(before, stop))
        return "the translated script would end early (a byte the reader takes for the end of the file)";
    if (count(after, nul) > count(before, nul))
        return "the translated script would hold a NUL byte";
    return {};
}

ScriptShape ExpectedShape(ScriptShape shape, const std::vector<const Replacement*>& replacements)
{
    for (const Replacement* r : replacements)
        shape.texts[r->text].second = r->bytes;
    return shape;
}

}  // namespace

InjectionResult InjectTranslations(std::string_view fileBytes, const std::string& scriptName,
                                   const PoCatalogue& catalogue)
{
    InjectionResult result;
    const ScriptFile file = ReadScriptFile(fileBytes, true);
    const std::vector<ScriptText> texts = FindScriptTexts(file);
    const std::vector<std::string> contexts = TextContexts(scriptName, file, texts);
    std::map<std::pair<std::string, std::string>, size_t> byKey;
    for (size_t i = 0; i < texts.size(); ++i)
        byKey[{contexts[i], GbkToUtf8(texts[i].text)}] = i;
    PoCatalogue upgraded = catalogue;
    UpgradeLineContexts(upgraded, scriptName, texts, contexts);

    std::vector<Replacement> replacements;
    std::map<size_t, int> seen;  // text -> the PO line that already translated it
    for (const PoEntry& entry : upgraded.entries) {
        auto problem = [&](int line, std::string what) { result.problems.push_back({line, std::move(what)}); };
        auto found = byKey.find({entry.context, entry.msgid});
        if (found == byKey.end()) {
            // A stale entry of a text since changed or removed is harmless when it translates
            // nothing; one with a translation would be lost without a word.
            if (!entry.msgstr.empty() && !entry.fuzzy)
                problem(entry.line, "msgctxt \"" + entry.context + "\" has no text \"" + entry.msgid + "\" in " +
                                        scriptName + " (was the script changed? run po update)");
            continue;
        }
        const ScriptText& text = texts[found->second];
        if (!seen.emplace(found->second, entry.line).second) {
            problem(entry.line, "a second entry for " + entry.context);
            continue;
        }
        // A fuzzy translation is a guess waiting for review; like gettext, leave it out.
        if (entry.msgstr.empty() || entry.fuzzy)
            continue;
        const int line = entry.msgstrLine ? entry.msgstrLine : entry.line;
        size_t bad = 0;
        const std::optional<std::string> gbk = Utf8ToGbk(entry.msgstr, &bad);
        if (!gbk) {
            problem(line, "code page 936 cannot hold \"" + FirstCharacter(entry.msgstr, bad) + "\" of the translation of " +
                              entry.context);
            continue;
        }
        const size_t after = text.file.end;
        const char next = after < fileBytes.size()
                              ? static_cast<char>(file.complemented ? ~static_cast<unsigned char>(fileBytes[after])
                                                                    : static_cast<unsigned char>(fileBytes[after]))
                              : '\0';
        const std::string why = WhyUnreadable(text, *gbk, next);
        if (!why.empty()) {
            problem(line, "the translation of " + entry.context + " cannot go in: " + why);
            continue;
        }
        replacements.push_back({found->second, *gbk, line});
    }
    if (!result.problems.empty())
        return result;
    if (replacements.empty()) {
        result.bytes = std::string(fileBytes);
        return result;
    }

    std::vector<const Replacement*> all;
    for (const Replacement& r : replacements)
        all.push_back(&r);
    result.bytes = Splice(fileBytes, file.complemented, texts, all);
    if (const std::string why = WhyUnreadableFile(fileBytes, result.bytes, file.complemented); !why.empty()) {
        result.problems.push_back({0, why});
        result.bytes.clear();
        return result;
    }
    const ScriptShape original = ShapeOf(fileBytes);
    if (ShapeOf(result.bytes) == ExpectedShape(original, all)) {
        result.translated = static_cast<int>(all.size());
        return result;
    }
    // Something the checks above do not know changed the script: find the entries that do it.
    for (const Replacement* r : all) {
        if (ShapeOf(Splice(fileBytes, file.complemented, texts, {r})) != ExpectedShape(original, {r}))
            result.problems.push_back(
                {r->poLine, "the translation of " + contexts[r->text] + " \"" + GbkToUtf8(texts[r->text].text) + "\"" +
                                " would change how the game reads the script"});
    }
    if (result.problems.empty())
        result.problems.push_back({0, "the translations together would change how the game reads the script"});
    result.bytes.clear();
    return result;
}
