#pragma once
#include <string>

// UTF-8 (assumed valid) as code points, for tests that count or look at characters.
inline std::u32string Utf32Of(const std::string& utf8)
{
    std::u32string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (int k = 1; k < n && i + size_t(k) < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + size_t(k)]) & 0x3F);
        out += c;
        i += size_t(n);
    }
    return out;
}
