#pragma once
#include <cstddef>
#include <string>
#include <vector>

// Which face a character of a UTF-8 text (a translation, our own messages) is set in. CJK
// takes the Song face; Latin, Greek, Cyrillic and the rest the proportional Latin face.
// Punctuation shared by both (’ … “ ” — ·) takes the script around it, so an apostrophe is
// narrow in French and full-width in Japanese.
enum class TextScript { Cjk, Other };

// The script of every character of text[begin, end).
std::vector<TextScript> ScriptsOf(const std::u32string& text, size_t begin, size_t end);

// Ideographs, kana, CJK punctuation and the full-width forms.
bool IsCjkCharacter(char32_t c);
