/*
 * Splits UTF-32 text into line spans: BreakLines cuts it into paragraphs at CR, LF or CRLF, and
 * WrapParagraph wraps each one to maxWidth, measured by the caller's width function, breaking only
 * where CanBreakBefore allows. Spans leave out the spaces at a break, and maxLines caps the count
 * across all paragraphs.
 */
#include "gfx/LineBreaking.h"

#include <algorithm>

namespace {

bool IsSpace(char32_t c) { return c == U' '; }
bool IsNonAscii(char32_t c) { return c >= 0x80; }
bool IsCjk(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFF);
}

bool IsClosingPunctuation(char32_t c)
{
    switch (c) {
    case U'，': case U'。': case U'、': case U'；': case U'：': case U'！': case U'？': case U'）':
    case U'」': case U'』': case U'】': case U'〉': case U'》': case U'”': case U'’':
    case U',': case U'.': case U';': case U':': case U'!': case U'?': case U')':
    case U'｡': case U'｣': case U'､':
        return true;
    default:
        return false;
    }
}

bool IsOpeningPunctuation(char32_t c)
{
    switch (c) {
    case U'（': case U'「': case U'『': case U'【': case U'〈': case U'《': case U'“': case U'‘':
    case U'(': case U'｢':
        return true;
    default:
        return false;
    }
}

void WrapParagraph(const std::u32string& text, size_t begin, size_t end, int maxWidth, const LineWidth& width,
                   WideCharacters wide, size_t maxLines, std::vector<LineSpan>& lines)
{
    // An empty paragraph still yields an empty span, so blank lines keep their place.
    if (begin == end) {
        lines.push_back({begin, end});
        return;
    }
    size_t pos = begin;
    while (pos < end && lines.size() < maxLines) {
        size_t fits = pos;
        size_t lastBreak = pos;
        while (fits < end) {
            // Spaces never stop the scan, so trailing spaces may pass maxWidth; they are trimmed
            // from the span.
            if (!IsSpace(text[fits]) && width(text, pos, fits + 1) > maxWidth)
                break;
            ++fits;
            // lastBreak is the latest fitting position where a break is allowed; the paragraph's
            // end always counts.
            if (fits == end || CanBreakBefore(text, fits, wide))
                lastBreak = fits;
        }
        size_t lineEnd = fits == end ? end : lastBreak;
        // No break point fits: the line is cut at the width limit, or after one character when
        // even that is too wide, so a long word is split and pos always advances.
        if (lineEnd == pos)
            lineEnd = std::max(fits, pos + 1);
        size_t trimmed = lineEnd;
        while (trimmed > pos && IsSpace(text[trimmed - 1]))
            --trimmed;
        lines.push_back({pos, trimmed});
        pos = lineEnd;
        // The spaces where a line breaks are not drawn at the start of the next one.
        while (pos < end && IsSpace(text[pos]))
            ++pos;
    }
}

}  // namespace

bool CanBreakBefore(const std::u32string& text, size_t i, WideCharacters wide)
{
    // The text's start and anything past its end always allow a break.
    if (i == 0 || i >= text.size())
        return true;
    const char32_t before = text[i - 1];
    const char32_t here = text[i];
    if (IsSpace(here))
        return !IsSpace(before);
    // Punctuation stays with the word it closes or opens.
    if (IsClosingPunctuation(here) || IsOpeningPunctuation(before))
        return false;
    // CjkOnly lets only CJK ranges break between any two characters; otherwise any non-ASCII
    // character does.
    auto isWide = wide == WideCharacters::CjkOnly ? IsCjk : IsNonAscii;
    // Between two ASCII letters there is no break, so words stay whole.
    return IsSpace(before) || isWide(before) || isWide(here);
}

std::vector<LineSpan> BreakLines(const std::u32string& text, int maxWidth, bool singleLine, const LineWidth& width,
                                 WideCharacters wide, size_t maxLines)
{
    std::vector<LineSpan> lines;
    // The whole text as one span, line breaks included, with no width check.
    if (singleLine) {
        lines.push_back({0, text.size()});
        return lines;
    }
    size_t start = 0;
    for (size_t i = 0; i <= text.size() && lines.size() < maxLines; ++i) {
        if (i < text.size() && text[i] != U'\r' && text[i] != U'\n')
            continue;
        WrapParagraph(text, start, i, maxWidth, width, wide, maxLines, lines);
        // CRLF is taken as one break.
        if (i + 1 < text.size() && text[i] == U'\r' && text[i + 1] == U'\n')
            ++i;
        start = i + 1;
        // A final line break adds no empty line: "a\n" gives the single span {0, 1}, while empty
        // text gives one empty span.
        if (start == text.size())
            break;
    }
    return lines;
}
