#pragma once
#include <cstdio>
#include <string>
#include <string_view>

#include "data/TextEncoding.h"

// Game text in double quotes for the tools' listings: `"` and `\` escaped with a backslash,
// every byte outside 0x20-0x7E as \xNN, the way `sin trace` prints script arguments.
inline std::string QuoteText(std::string_view text)
{
    std::string out = "\"";
    for (unsigned char b : text) {
        if (b == '"' || b == '\\') {
            out += '\\';
            out += char(b);
        } else if (b < 0x20 || b > 0x7E) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", b);
            out += hex;
        } else {
            out += char(b);
        }
    }
    out += '"';
    return out;
}

// The length of the valid UTF-8 sequence at text[i], 0 when none starts there.
inline size_t Utf8SequenceAt(std::string_view text, size_t i)
{
    const unsigned char b = static_cast<unsigned char>(text[i]);
    const size_t length = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    if (length == 0 || i + length > text.size())
        return 0;
    for (size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
            return 0;
    return length;
}

// Game text in double quotes for people: code page 936 shown as UTF-8, `"` and `\` escaped,
// control characters and bytes that start no character as \xNN, so nothing is lost.
inline std::string QuoteTextUtf8(std::string_view gbk)
{
    const std::string text = GbkToUtf8(gbk);
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b >= 0x80) {
            if (size_t n = Utf8SequenceAt(text, i); n > 0) {
                out.append(text, i, n);
                i += n;
                continue;
            }
        }
        out += QuoteText(std::string_view(&text[i], 1)).substr(1, std::string::npos);
        out.pop_back();
        ++i;
    }
    out += '"';
    return out;
}
