#pragma once
#include <cstdio>
#include <string>
#include <string_view>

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
