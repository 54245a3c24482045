#pragma once
#include <optional>
#include <string>
#include <string_view>

// The game's texts are code page 936 (GBK); people read UTF-8. Both conversions go through
// glibc's iconv.

// GBK bytes as UTF-8 for a terminal or a PO file. A byte that starts no valid GBK character is
// kept as it is, so nothing of the original is lost.
std::string GbkToUtf8(std::string_view gbk);

// UTF-8 as GBK; nothing when the text holds a character code page 936 cannot hold (or is not
// valid UTF-8). badOffset, when given, receives the byte offset of the first such character.
std::optional<std::string> Utf8ToGbk(std::string_view utf8, size_t* badOffset = nullptr);

// Text in the named character set (an iconv name: "GBK", "ISO-8859-1", "UTF-8"...) as UTF-8;
// nothing when the set is unknown or the text is not valid in it (badOffset as above). From
// "UTF-8" it checks that the text is valid UTF-8.
std::optional<std::string> ToUtf8(std::string_view text, const std::string& charset, size_t* badOffset = nullptr);
bool CharsetKnown(const std::string& charset);

// Texts on their way to the screen are code page 936 bytes unless they begin with this byte,
// which no code page 936 character uses: then UTF-8 follows (a translation, say). Panels and
// windows pass texts through unchanged, so only the text drawing needs to know.
inline constexpr char kUtf8TextMark = '\xFF';

std::string MarkUtf8Text(std::string_view utf8);
bool IsMarkedUtf8Text(std::string_view text);
// A text on its way to the screen as UTF-8, whichever of the two it is.
std::string ShownTextToUtf8(std::string_view text);
