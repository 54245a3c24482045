/*
 * Sorts each character of a span of decoded text into the CJK face or the other face. Characters
 * are first classed as CJK, other or shared punctuation. Shared punctuation takes the script of
 * the last letter or CJK character before it or, if there is none, of the first non-shared
 * character after it. ASCII spaces, digits and punctuation are set as Other themselves but never
 * change that surrounding script.
 */
#include "gfx/TextScripts.h"

namespace {

enum class Kind { Cjk, Other, Shared };

bool IsSharedPunctuation(char32_t c)
{
    return c == 0x00B7 || (c >= 0x2010 && c <= 0x2027) || (c >= 0x2030 && c <= 0x205E);
}

Kind KindOf(char32_t c)
{
    if (IsSharedPunctuation(c))
        return Kind::Shared;
    return IsCjkCharacter(c) ? Kind::Cjk : Kind::Other;
}

TextScript ScriptOf(Kind kind)
{
    return kind == Kind::Cjk ? TextScript::Cjk : TextScript::Other;
}

}  // namespace

bool IsCjkCharacter(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF9F) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFF);
}

std::vector<TextScript> ScriptsOf(const std::u32string& text, size_t begin, size_t end)
{
    std::vector<TextScript> scripts(end - begin, TextScript::Other);
    // Shared punctuation follows the character before it, or at the start the one after it.
    bool seen = false;
    TextScript last = TextScript::Other;
    for (size_t i = begin; i < end; ++i) {
        const Kind kind = KindOf(text[i]);
        if (kind == Kind::Shared) {
            if (!seen) {
                size_t next = i + 1;
                while (next < end && KindOf(text[next]) == Kind::Shared)
                    ++next;
                // A run of shared punctuation ending the span with nothing strong before it falls
                // back to Other.
                last = next < end ? ScriptOf(KindOf(text[next])) : TextScript::Other;
                seen = true;
            }
            scripts[i - begin] = last;
            continue;
        }
        // Spaces and ASCII punctuation are Latin, but do not turn a CJK context Latin.
        const bool weak = text[i] < 0x80 && !((text[i] | 0x20) >= U'a' && (text[i] | 0x20) <= U'z');
        scripts[i - begin] = ScriptOf(kind);
        // A weak character sets `last` only while no strong one has been seen; in "漢 …" the space
        // stays Other but leaves `last` at Cjk, so the ellipsis is Cjk.
        if (!weak || !seen) {
            last = ScriptOf(kind);
            seen = !weak;
        }
    }
    return scripts;
}
