#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Where drawn text breaks into lines. Lines break at the rectangle's right edge: at a space
// between Latin words, or on either side of a CJK character, except that closing punctuation
// (，。、；：！？）」』】〉》”’ and their half-width forms) never starts a line and opening
// punctuation (（「『【〈《“‘) never ends one.

struct LineSpan {
    size_t begin;
    size_t end;  // exclusive; trailing spaces left out
};

// Width in pixels of text[begin, end) as it would be drawn.
using LineWidth = std::function<int(const std::u32string& text, size_t begin, size_t end)>;

// Which characters a line may end beside without a space. The game's own texts take every
// character beyond ASCII as CJK; UTF-8 texts (translations, our messages) only the scripts
// written without spaces, so accented Latin, Cyrillic or Korean words stay whole.
enum class WideCharacters { AllNonAscii, CjkOnly };

// Whether a line may end between text[i - 1] and text[i].
bool CanBreakBefore(const std::u32string& text, size_t i, WideCharacters wide = WideCharacters::AllNonAscii);

// Splits at CR, LF and CR LF, then wraps each paragraph greedily into lines no wider than
// maxWidth; a run wider than a whole line is cut where it stops fitting, and every line takes
// at least one character. A single line is never split. At most `maxLines` lines are made:
// what a window cannot show is not laid out.
std::vector<LineSpan> BreakLines(const std::u32string& text, int maxWidth, bool singleLine, const LineWidth& width,
                                 WideCharacters wide = WideCharacters::AllNonAscii, size_t maxLines = SIZE_MAX);
