/*
 * Finds the translatable texts in a script's lines (narration, speech, choice questions and
 * answers) with their byte span in the line and, when the line has offsets, in the file.
 * TextSpanOf decides for one line and kind which span is text; FindScriptTexts classifies each
 * line and steps over the lines a choice consumes, so they are never read again as narration or
 * speech.
 */
#include "translation/ScriptTexts.h"

#include <algorithm>

#include "script/ScriptEngine.h"

namespace {

bool BeginsWith(std::string_view line, std::string_view key)
{
    return line.substr(0, key.size()) == key;
}

size_t EndWithoutCr(std::string_view line)
{
    // Dropping a trailing '\r' makes CRLF scripts give the same spans as LF ones.
    return !line.empty() && line.back() == '\r' ? line.size() - 1 : line.size();
}

// After the first space, up to the first comma: a choice's question or an answer's text.
TextSpan FieldAfterSpace(std::string_view line)
{
    // No space gives an empty span at the line's end, which AddText drops; max keeps the span from
    // ending before it begins.
    const int space = FindByte(line, ' ');
    if (space < 0)
        return {line.size(), line.size()};
    const size_t begin = static_cast<size_t>(space) + 1;
    const int comma = FindByte(line.substr(begin), ',');
    const size_t end = comma < 0 ? EndWithoutCr(line) : begin + static_cast<size_t>(comma);
    return {begin, std::max(begin, end)};
}

bool IsChoiceLine(std::string_view line)
{
    return BeginsWith(line, "#YNSEL") || BeginsWith(line, "#SEL");
}

bool IsOnlyCount(std::string_view text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || c == ' ' || c == '+' || c == '-'; });
}

}  // namespace

std::optional<TextSpan> TextSpanOf(std::string_view line, ScriptTextKind kind)
{
    switch (kind) {
    case ScriptTextKind::Narration:
        // One-character lines and lines starting with '@', '#', a quote, a comma or "%%" are not
        // narration.
        if (line.size() <= 1 || line[0] == '@' || line[0] == '#' || line[0] == '\'' || line[0] == ',' ||
            BeginsWith(line, "%%"))
            return std::nullopt;
        return TextSpan{0, EndWithoutCr(line)};
    case ScriptTextKind::Speech: {
        if (line.empty() || (line[0] != '\'' && line[0] != ','))
            return std::nullopt;
        // The speaker runs from index 1 to the first space and the text follows it: "'Ann Hello\r"
        // finds the space at 3, so begin is 5 and the text is "Hello".
        const int space = FindByte(line.substr(1), ' ');
        if (space < 0)
            return TextSpan{line.size(), line.size()};
        const size_t begin = static_cast<size_t>(space) + 2;
        return TextSpan{begin, std::max(begin, EndWithoutCr(line))};
    }
    case ScriptTextKind::Question:
        if (!IsChoiceLine(line))
            return std::nullopt;
        return FieldAfterSpace(line);
    case ScriptTextKind::Answer:
        // "#S" also matches "#SEL"; FindScriptTexts asks for answers only on lines that follow a
        // choice.
        if (!BeginsWith(line, "#S"))
            return std::nullopt;
        return FieldAfterSpace(line);
    }
    return std::nullopt;
}

namespace {

void AddText(std::vector<ScriptText>& texts, const ScriptFileLine& line, int index, ScriptTextKind kind)
{
    const std::optional<TextSpan> span = TextSpanOf(line.text, kind);
    if (!span || span->begin == span->end)
        return;
    ScriptText text;
    text.kind = kind;
    text.line = index;
    text.fileLine = line.fileLine;
    text.text = line.text.substr(span->begin, span->end - span->begin);
    // A question of only digits, spaces, '+' and '-' is a count, not words.
    if (kind == ScriptTextKind::Question && IsOnlyCount(text.text))
        return;
    if (kind == ScriptTextKind::Speech)
        text.speaker = line.text.substr(1, span->begin - 2);
    if (!line.offsets.empty())
        text.file = {line.offsets[span->begin], line.offsets[span->end - 1] + 1};
    texts.push_back(std::move(text));
}

}  // namespace

std::vector<ScriptText> FindScriptTexts(const ScriptFile& script)
{
    std::vector<ScriptText> texts;
    const int count = static_cast<int>(script.lines.size());
    for (int i = 0; i < count; ++i) {
        const ScriptFileLine& line = script.lines[static_cast<size_t>(i)];
        const std::string& t = line.text;
        if (IsChoiceLine(t)) {
            AddText(texts, line, i, ScriptTextKind::Question);
            // The count is read as the engine reads it (before any variable in it is expanded);
            // the lines it names are consumed by the choice, whatever they hold.
            const TextSpan head = FieldAfterSpace(t);
            const int64_t n = ScriptAtoi(std::string_view(t).substr(head.begin, head.end - head.begin));
            const bool yesNo = BeginsWith(t, "#YNSEL");
            for (int64_t k = 1; k <= n && i + k < count; ++k) {
                // The yes/no window shows fixed buttons; its answer lines are never read.
                if (!yesNo && k <= CScriptEngine::kMaxChoices)
                    AddText(texts, script.lines[static_cast<size_t>(i + k)], static_cast<int>(i + k),
                            ScriptTextKind::Answer);
            }
            if (n > 0)
                i += static_cast<int>(std::min<int64_t>(n, count));
        } else if (!t.empty() && (t[0] == '\'' || t[0] == ',')) {
            AddText(texts, line, i, ScriptTextKind::Speech);
        } else {
            AddText(texts, line, i, ScriptTextKind::Narration);
        }
    }
    return texts;
}
