#include "translation/TextContexts.h"

#include <map>
#include <set>
#include <utility>

#include "data/TextEncoding.h"
#include "script/ScriptEngine.h"

namespace {

bool IsLabelLine(const std::string& line)
{
    return line.compare(0, 6, "#LABEL") == 0 || line.compare(0, 2, "##") == 0;
}

// The name a label line defines, as the engine reads it: the rest of the line after its first
// space, "" when there is none.
std::string LabelName(const std::string& line)
{
    const int space = FindByte(line, ' ');
    return space < 0 ? std::string() : line.substr(static_cast<size_t>(space) + 1);
}

}  // namespace

std::vector<std::string> TextContexts(const std::string& scriptFile, const ScriptFile& script,
                                      const std::vector<ScriptText>& texts)
{
    std::vector<std::string> contexts;
    contexts.reserve(texts.size());
    std::map<std::pair<std::string, std::string>, int> seen;  // (label context, text) -> times
    std::string label = scriptFile;
    size_t scanned = 0;
    for (const ScriptText& text : texts) {
        // Texts come in line order: the label of a text is the last label line above it.
        for (; scanned <= static_cast<size_t>(text.line) && scanned < script.lines.size(); ++scanned) {
            const std::string& line = script.lines[scanned].text;
            if (IsLabelLine(line))
                label = scriptFile + "#" + GbkToUtf8(LabelName(line));
        }
        const int n = ++seen[{label, text.text}];
        contexts.push_back(n == 1 ? label : label + "#" + std::to_string(n));
    }
    return contexts;
}

std::optional<int> LineOfLineContext(const std::string& context, const std::string& scriptFile)
{
    const std::string prefix = scriptFile + ":";
    if (context.size() <= prefix.size() || context.size() > prefix.size() + 9 ||
        context.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    int line = 0;
    for (size_t i = prefix.size(); i < context.size(); ++i) {
        if (context[i] < '0' || context[i] > '9')
            return std::nullopt;
        line = line * 10 + (context[i] - '0');
    }
    return line;
}

int UpgradeLineContexts(PoCatalogue& catalogue, const std::string& scriptFile, const std::vector<ScriptText>& texts,
                        const std::vector<std::string>& contexts)
{
    std::map<int, size_t> byLine;
    std::multimap<std::string, size_t> byText;
    for (size_t i = 0; i < texts.size(); ++i) {
        byLine.emplace(texts[i].fileLine, i);
        byText.emplace(GbkToUtf8(texts[i].text), i);
    }
    // Keys already taken, by entries of today's form or by earlier rewrites.
    std::set<std::pair<std::string, std::string>> taken;
    for (const PoEntry& e : catalogue.entries)
        if (!LineOfLineContext(e.context, scriptFile))
            taken.emplace(e.context, e.msgid);

    auto take = [&](PoEntry& e, size_t text) {
        if (!taken.emplace(contexts[text], e.msgid).second)
            return false;
        e.context = contexts[text];
        return true;
    };
    int upgraded = 0;
    std::vector<PoEntry*> moved;  // entries whose line no longer holds their text
    for (PoEntry& e : catalogue.entries) {
        const std::optional<int> line = LineOfLineContext(e.context, scriptFile);
        if (!line)
            continue;
        const auto at = byLine.find(*line);
        if (at != byLine.end() && GbkToUtf8(texts[at->second].text) == e.msgid && take(e, at->second))
            ++upgraded;
        else
            moved.push_back(&e);
    }
    // Second pass, so an entry that stayed in place is never robbed by one that moved.
    for (PoEntry* e : moved) {
        const auto [first, last] = byText.equal_range(e->msgid);
        for (auto it = first; it != last; ++it) {
            if (take(*e, it->second)) {
                ++upgraded;
                break;
            }
        }
    }
    return upgraded;
}
