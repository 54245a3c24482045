#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Bitmap files for tests, shared by every suite that needs pictures in a game folder.

// A Windows bitmap file as the game's tools wrote them: file header, 40-byte info header,
// colour table, rows bottom-up padded to four bytes. `pixel(x, y)` gives a palette index for
// 1, 4 and 8 bits, an 0xRRGGBB colour for 24 bits; y counts from the top.
template <typename PixelFn>
std::string MakeBmp(int width, int height, int bitCount, const std::vector<uint32_t>& palette, PixelFn pixel)
{
    const int rowBytes = (width * bitCount + 31) / 32 * 4;
    const uint32_t paletteBytes = uint32_t(palette.size() * 4);
    const uint32_t offset = 14 + 40 + paletteBytes;
    const uint32_t fileSize = offset + uint32_t(rowBytes * height);
    std::string out;
    auto put16 = [&](uint32_t v) { out.push_back(char(v & 0xFF)); out.push_back(char((v >> 8) & 0xFF)); };
    auto put32 = [&](uint32_t v) { put16(v & 0xFFFF); put16(v >> 16); };
    out += "BM";
    put32(fileSize);
    put32(0);
    put32(offset);
    put32(40);
    put32(uint32_t(width));
    put32(uint32_t(height));
    put16(1);
    put16(uint32_t(bitCount));
    put32(0);
    put32(uint32_t(rowBytes * height));
    put32(2835);
    put32(2835);
    put32(uint32_t(palette.size()));
    put32(0);
    for (uint32_t rgb : palette)  // stored blue, green, red, reserved
        put32(rgb & 0xFFFFFF);
    for (int y = height - 1; y >= 0; --y) {
        std::string row(size_t(rowBytes), '\0');
        for (int x = 0; x < width; ++x) {
            const uint32_t v = pixel(x, y);
            if (bitCount == 24) {
                row[size_t(x * 3)] = char(v & 0xFF);
                row[size_t(x * 3 + 1)] = char((v >> 8) & 0xFF);
                row[size_t(x * 3 + 2)] = char((v >> 16) & 0xFF);
            } else {
                const int bit = x * bitCount;
                const int shift = 8 - bitCount - bit % 8;
                row[size_t(bit / 8)] = char(uint8_t(row[size_t(bit / 8)]) | uint8_t(v << shift));
            }
        }
        out += row;
    }
    return out;
}

inline std::string SolidBmp(int width, int height, uint32_t rgb)
{
    return MakeBmp(width, height, 24, {}, [rgb](int, int) { return rgb; });
}

// Any uncompressed form of the format, made from its rules: an info header of `headerSize`
// bytes (40, 52, 56, 108 or 124), colour masks after a 40-byte header or inside a longer one,
// a negative height for rows stored top-down. `raw(x, y)` gives the stored value of a pixel: a
// palette index for 1 to 8 bits, an 0xRRGGBB colour for 24, the 16- or 32-bit word for 16 and
// 32; y counts from the top.
struct BmpForm {
    int width = 1;
    int height = 1;
    int bitCount = 24;
    uint32_t compression = 0;
    uint32_t headerSize = 40;
    std::vector<uint32_t> masks;
    std::vector<uint32_t> palette;
};

template <typename RawFn>
std::string MakeBmpForm(const BmpForm& form, RawFn raw)
{
    const int rows = form.height < 0 ? -form.height : form.height;
    const int rowBytes = (form.width * form.bitCount + 31) / 32 * 4;
    const uint32_t maskBytes = form.headerSize == 40 ? uint32_t(form.masks.size() * 4) : 0;
    const uint32_t offset = 14 + form.headerSize + maskBytes + uint32_t(form.palette.size() * 4);
    std::string out;
    auto put16 = [&](uint32_t v) { out.push_back(char(v & 0xFF)); out.push_back(char((v >> 8) & 0xFF)); };
    auto put32 = [&](uint32_t v) { put16(v & 0xFFFF); put16(v >> 16); };
    out += "BM";
    put32(offset + uint32_t(rowBytes * rows));
    put32(0);
    put32(offset);
    put32(form.headerSize);
    put32(uint32_t(form.width));
    put32(uint32_t(form.height));
    put16(1);
    put16(uint32_t(form.bitCount));
    put32(form.compression);
    put32(uint32_t(rowBytes * rows));
    put32(2835);
    put32(2835);
    put32(uint32_t(form.palette.size()));
    put32(0);
    std::string extra(form.headerSize - 40 + maskBytes, '\0');
    for (size_t i = 0; i < form.masks.size() && 4 * i + 4 <= extra.size(); ++i)
        for (size_t b = 0; b < 4; ++b)
            extra[4 * i + b] = char((form.masks[i] >> (8 * b)) & 0xFF);
    out += extra;
    for (uint32_t rgb : form.palette)
        put32(rgb & 0xFFFFFF);
    for (int r = 0; r < rows; ++r) {
        const int y = form.height < 0 ? r : rows - 1 - r;
        std::string row(size_t(rowBytes), '\0');
        for (int x = 0; x < form.width; ++x) {
            const uint32_t v = raw(x, y);
            if (form.bitCount >= 16) {
                for (int b = 0; b < form.bitCount / 8; ++b)
                    row[size_t(x * form.bitCount / 8 + b)] = char((v >> (8 * b)) & 0xFF);
            } else {
                const int bit = x * form.bitCount;
                const int shift = 8 - form.bitCount - bit % 8;
                row[size_t(bit / 8)] = char(uint8_t(row[size_t(bit / 8)]) | uint8_t(v << shift));
            }
        }
        out += row;
    }
    return out;
}
