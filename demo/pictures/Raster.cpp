/*
 * Draws into a row-major buffer of 0xRRGGBB pixels and writes it out as an uncompressed BMP file.
 * Shapes reach the buffer either through FillRect, which clamps its rectangle to the canvas, or
 * through Set, which drops off-canvas writes, so callers may draw partly off the edge. Button,
 * FrameRect, VerticalGradient, Text and SegmentDigit are all built from FillRect. FaceText draws
 * text in a font face instead: the platform font cache renders it into an SDL surface, whose
 * per-pixel coverage is blended over the existing pixels. Save24 and Save8 share Headers for the
 * file layout, then fill rows bottom-up, each padded to four bytes.
 */
#include "Raster.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>

#include "platform/sdl/FontCache.h"

namespace {

// Each of the seven row strings is five characters wide, indexed by column 0..4 in Text; only '#'
// cells are painted.
struct Glyph {
    char ch;
    const char* rows[7];
};

// 5 x 7 capitals, digits and a little punctuation; '#' is ink.
const Glyph kFont[] = {
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "#   #", "##  #", "# # #", "#  ##", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
    {'.', {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}},
    {',', {"     ", "     ", "     ", "     ", " ##  ", "  #  ", " #   "}},
    {'!', {"  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "     ", "  #  "}},
    {'?', {" ### ", "#   #", "    #", "   # ", "  #  ", "     ", "  #  "}},
    {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
    {':', {"     ", " ##  ", " ##  ", "     ", " ##  ", " ##  ", "     "}},
    {'\'', {"  #  ", "  #  ", " #   ", "     ", "     ", "     ", "     "}},
    {'/', {"    #", "    #", "   # ", "  #  ", " #   ", "#    ", "#    "}},
    {'(', {"   # ", "  #  ", " #   ", " #   ", " #   ", "  #  ", "   # "}},
    {')', {" #   ", "  #  ", "   # ", "   # ", "   # ", "  #  ", " #   "}},
    {'+', {"     ", "  #  ", "  #  ", "#####", "  #  ", "  #  ", "     "}},
    {'<', {"   # ", "  #  ", " #   ", "#    ", " #   ", "  #  ", "   # "}},
    {'>', {" #   ", "  #  ", "   # ", "    #", "   # ", "  #  ", " #   "}},
    {'*', {"     ", "# # #", " ### ", "#####", " ### ", "# # #", "     "}},
};

// A linear search of kFont. Any character not in the table yields null, which Text draws as a
// blank cell.
const Glyph* FindGlyph(char c)
{
    for (const Glyph& g : kFont)
        if (g.ch == c)
            return &g;
    return nullptr;
}

// Writes little-endian, as BMP header fields require. The vector must already be large enough,
// because indexing is unchecked.
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
// Byte i takes bits 8i..8i+7, so 40 is stored as 28 00 00 00 in hex.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

// Binary mode keeps the bytes unaltered. A failed open or short write leaves the stream failed,
// which is reported on stderr and returned as false.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "pictures: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// Lays out the 14-byte file header and the 40-byte info header, followed by a palette of 4 bytes
// per entry; offset is where the pixel data begins. For example, 8 bits with 256 entries gives 14
// + 40 + 1024 = 1078. Fields left unset, including compression at byte 30, stay zero, which means
// uncompressed.
void Headers(std::vector<uint8_t>& b, int w, int h, int bits, uint32_t paletteSize, uint32_t imageSize)
{
    const uint32_t offset = 14 + 40 + paletteSize * 4;
    // assign zero-fills the whole buffer, so unused palette slots and row padding bytes stay zero.
    b.assign(offset + imageSize, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, uint32_t(b.size()));
    Put32(b, 10, offset);
    Put32(b, 14, 40);
    Put32(b, 18, uint32_t(w));
    // A positive height means rows are stored bottom-up, which is why both Save methods place row
    // y at m_h - 1 - y.
    Put32(b, 22, uint32_t(h));
    Put16(b, 26, 1);
    Put16(b, 28, uint16_t(bits));
    Put32(b, 34, imageSize);
    Put32(b, 38, 2835);
    Put32(b, 42, 2835);
    Put32(b, 46, paletteSize);
}

}  // namespace

Rgb ToRgb(uint32_t rgb)
{
    return {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)};
}

// Per-channel linear interpolation in integers. For example, black to white with t=1 and range=3
// gives 255*1/3 = 85 per channel, so 0x555555. A range of zero or less returns a unchanged, which
// avoids dividing by zero. The top byte of either input is ignored.
uint32_t Mix(uint32_t a, uint32_t b, int t, int range)
{
    if (range <= 0)
        return a;
    auto ch = [&](int shift) {
        const int ca = int((a >> shift) & 0xFF);
        const int cb = int((b >> shift) & 0xFF);
        // The difference may be negative, and division truncates toward zero: ca=255, cb=0, t=1,
        // range=2 gives 255 - 127 = 128.
        return uint32_t(ca + (cb - ca) * t / range) << shift;
    };
    return ch(16) | ch(8) | ch(0);
}

// Pixel (x, y) lives at index y*width + x. The fill value is stored as given, without the mask
// that Set applies.
Raster::Raster(int width, int height, uint32_t fill) : m_w(width), m_h(height), m_pixels(size_t(width) * height, fill) {}

// Reads outside the canvas return 0 instead of failing.
uint32_t Raster::At(int x, int y) const
{
    return x >= 0 && y >= 0 && x < m_w && y < m_h ? m_pixels[size_t(y) * m_w + x] : 0;
}

// Writes outside the canvas are dropped. The mask keeps only the low 24 bits.
void Raster::Set(int x, int y, uint32_t rgb)
{
    if (x >= 0 && y >= 0 && x < m_w && y < m_h)
        m_pixels[size_t(y) * m_w + x] = rgb & 0xFFFFFF;
}

// The loop bounds are clamped to the canvas, so zero or negative w or h draws nothing. Unlike Set,
// the colour is stored unmasked.
void Raster::FillRect(int x, int y, int w, int h, uint32_t rgb)
{
    for (int py = std::max(0, y); py < std::min(m_h, y + h); ++py)
        for (int px = std::max(0, x); px < std::min(m_w, x + w); ++px)
            m_pixels[size_t(py) * m_w + px] = rgb;
}

// Draws four bands of the given thickness; they overlap at the corners with the same colour.
void Raster::FrameRect(int x, int y, int w, int h, uint32_t rgb, int thickness)
{
    FillRect(x, y, w, thickness, rgb);
    FillRect(x, y + h - thickness, w, thickness, rgb);
    FillRect(x, y, thickness, h, rgb);
    FillRect(x + w - thickness, y, thickness, h, rgb);
}

// Row i gets Mix(top, bottom, i, h-1), so the first row is exactly top and the last is exactly
// bottom. With h=3, rows get top, the midpoint, then bottom. max(1, ...) keeps the range positive
// when h is 1.
void Raster::VerticalGradient(int x, int y, int w, int h, uint32_t top, uint32_t bottom)
{
    for (int i = 0; i < h; ++i)
        FillRect(x, y + i, w, 1, Mix(top, bottom, i, std::max(1, h - 1)));
}

// dx and dy measure how far a pixel lies into a corner square of side radius. Outside the corner
// squares they are 0 and the pixel is always drawn; inside, it is drawn only within radius of the
// corner point.
void Raster::RoundRect(int x, int y, int w, int h, int radius, uint32_t rgb)
{
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            // Measuring from w - radius - 1 mirrors the left side. With w=20 and radius 4, px=19
            // gives dx=4, just as px=0 does.
            const int dx = px < radius ? radius - px : (px >= w - radius ? px - (w - radius - 1) : 0);
            const int dy = py < radius ? radius - py : (py >= h - radius ? py - (h - radius - 1) : 0);
            if (dx * dx + dy * dy <= radius * radius)
                Set(x + px, y + py, rgb);
        }
}

// Tests px²·ry² + py²·rx² ≤ rx²·ry², the ellipse equation multiplied through to stay in integers.
// int64_t keeps these products from overflowing for large radii. Non-positive radii draw nothing.
void Raster::Ellipse(int cx, int cy, int rx, int ry, uint32_t rgb)
{
    if (rx <= 0 || ry <= 0)
        return;
    for (int py = -ry; py <= ry; ++py)
        for (int px = -rx; px <= rx; ++px)
            if (int64_t(px) * px * ry * ry + int64_t(py) * py * rx * rx <= int64_t(rx) * rx * ry * ry)
                Set(cx + px, cy + py, rgb);
}

// Scans the bounding box with three edge functions. A pixel is inside when all three signs agree
// in either direction, so either vertex winding fills. Zero values include pixels lying on an
// edge.
void Raster::Triangle(int x0, int y0, int x1, int y1, int x2, int y2, uint32_t rgb)
{
    const int minX = std::min({x0, x1, x2}), maxX = std::max({x0, x1, x2});
    const int minY = std::min({y0, y1, y2}), maxY = std::max({y0, y1, y2});
    auto edge = [](int ax, int ay, int bx, int by, int px, int py) {
        return int64_t(bx - ax) * (py - ay) - int64_t(by - ay) * (px - ax);
    };
    for (int py = minY; py <= maxY; ++py)
        for (int px = minX; px <= maxX; ++px) {
            const int64_t e0 = edge(x0, y0, x1, y1, px, py);
            const int64_t e1 = edge(x1, y1, x2, y2, px, py);
            const int64_t e2 = edge(x2, y2, x0, y0, px, py);
            if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0))
                Set(px, py, rgb);
        }
}

// light is two-thirds of the way to white, and dark is halfway to black. When raised, the body
// runs from a third toward white down to a quarter toward black, with light top and left edges.
// When pressed, the body runs from a quarter darker down to face, and the edge colours swap.
void Raster::Button(int x, int y, int w, int h, uint32_t face, bool raised)
{
    const uint32_t light = Mix(face, 0xFFFFFF, 2, 3);
    const uint32_t dark = Mix(face, 0x000000, 1, 2);
    VerticalGradient(x, y, w, h, raised ? Mix(face, 0xFFFFFF, 1, 3) : Mix(face, 0x000000, 1, 4),
                     raised ? Mix(face, 0x000000, 1, 4) : face);
    FillRect(x, y, w, 1, raised ? light : dark);
    FillRect(x, y, 1, h, raised ? light : dark);
    FillRect(x, y + h - 1, w, 1, raised ? dark : light);
    FillRect(x + w - 1, y, 1, h, raised ? dark : light);
}

namespace {

// A glyph cell is 5*scale wide plus a gap of scale, or of 1 when tight. At scale 2 that is 12, or
// 11 when tight.
int Advance(int scale, bool tight)
{
    return 5 * scale + (tight ? 1 : scale);
}

}  // namespace

// Counts bytes and drops the trailing gap. "AB" at scale 2, not tight, is 2*12 - 2 = 22.
int Raster::TextWidth(const std::string& text, int scale, bool tight)
{
    return text.empty() ? 0 : int(text.size()) * Advance(scale, tight) - (tight ? 1 : scale);
}

// Lower-case ASCII is folded to capitals before lookup, and each '#' becomes a scale×scale square.
// The returned width counts every cell's full advance, trailing gap included, so it exceeds
// TextWidth by one gap.
int Raster::Text(int x, int y, const std::string& text, uint32_t rgb, int scale, bool tight)
{
    int pen = x;
    for (char c : text) {
        if (const Glyph* g = FindGlyph(c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c))
            for (int r = 0; r < 7; ++r)
                for (int col = 0; col < 5; ++col)
                    if (g->rows[r][col] == '#')
                        FillRect(pen + col * scale, y + r * scale, scale, scale, rgb);
        // The pen advances even when no glyph is found, so spaces and unknown bytes leave an empty
        // cell.
        pen += Advance(scale, tight);
    }
    return pen - x;
}

// Text beyond ASCII uses the bold face at 8*scale pixels, centred by its measured width. ASCII
// text is centred with the built-in font, whose height is 7*scale. The halving truncates, so a
// text wider than the box still straddles its centre.
void Raster::CentredText(int x, int y, int w, int h, const std::string& text, uint32_t rgb, int scale,
                         uint32_t shadow, bool tight)
{
    if (!IsAscii(text)) {
        const int px = 8 * scale;
        const int tx = x + (w - FaceTextWidth(text, px, true)) / 2;
        const int ty = y + (h - px) / 2;
        // The shadow is drawn first, offset one pixel down and right, so the main text paints over
        // it.
        if (shadow != kNoShadow)
            FaceText(tx + 1, ty + 1, text, shadow, px, true);
        FaceText(tx, ty, text, rgb, px, true);
        return;
    }
    const int tx = x + (w - TextWidth(text, scale, tight)) / 2;
    const int ty = y + (h - 7 * scale) / 2;
    if (shadow != kNoShadow)
        Text(tx + 1, ty + 1, text, shadow, scale, tight);
    Text(tx, ty, text, rgb, scale, tight);
}

// An empty string counts as ASCII.
bool Raster::IsAscii(const std::string& text)
{
    for (unsigned char c : text)
        if (c >= 0x80)
            return false;
    return true;
}

namespace {

// Picks the Latin face for ASCII text and the text face otherwise. A missing face ends the process
// with status 1, so callers never receive null.
TextFont* FaceFor(const std::string& text, int px, bool bold)
{
    TextFont* font = Raster::IsAscii(text) ? OpenLatinFont(px, bold) : OpenTextFont(px, bold);
    if (!font) {
        std::fprintf(stderr, "corvan-demo-pictures: no face for \"%s\"\n", text.c_str());
        std::exit(1);
    }
    return font;
}

}  // namespace

// Empty text returns 0 without opening a face, so it cannot trigger the exit in FaceFor.
int Raster::FaceTextWidth(const std::string& text, int px, bool bold)
{
    return text.empty() ? 0 : ::TextWidth(FaceFor(text, px, bold), text);
}

// Renders the line, treats the top byte of each 32-bit pixel as coverage, and blends rgb over the
// existing canvas colour in proportion alpha/255. The surface's own colour channels are not read.
// Returns the surface width, or 0 when the text is empty or rendering fails.
int Raster::FaceText(int x, int y, const std::string& text, uint32_t rgb, int px, bool bold)
{
    if (text.empty())
        return 0;
    const Rgb ink = ToRgb(rgb);
    SDL_Surface* line = RenderTextLine(FaceFor(text, px, bold), text, ink.r, ink.g, ink.b);
    if (!line)
        return 0;
    SDL_LockSurface(line);
    for (int row = 0; row < line->h; ++row) {
        // Rows are stepped by pitch in bytes, because a row may be longer than w*4.
        const auto* pixels = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(line->pixels) + row * line->pitch);
        for (int col = 0; col < line->w; ++col) {
            const int alpha = int(pixels[col] >> 24);
            if (alpha > 0 && x + col >= 0 && x + col < m_w && y + row >= 0 && y + row < m_h)
                Set(x + col, y + row, Mix(At(x + col, y + row), rgb, alpha, 255));
        }
    }
    SDL_UnlockSurface(line);
    // The width is read before the surface is freed.
    const int width = line->w;
    SDL_FreeSurface(line);
    return width;
}

void Raster::SegmentDigit(int x, int y, int w, int h, int digit, uint32_t rgb, uint32_t outline)
{
    // Segments a-g: top, upper right, lower right, bottom, lower left, upper left, middle.
    static const char* kSegments[10] = {"abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc",
                                        "abcdefg", "abcdfg"};
    // With w=30 and h=60: t=5 and m=3, so the strokes span from left=x+3 to right=x+22, and
    // mid=y+27.
    const int t = std::max(2, std::min(w, h) / 6);  // stroke
    const int m = std::max(1, w / 10);               // margin
    const int left = x + m, right = x + w - m - t, top = y + m, bottom = y + h - m - t, mid = y + (h - t) / 2;
    const int innerW = right - left + t;
    auto draw = [&](uint32_t colour, int grow) {
        // The segment letters are looked up by digit % 10.
        for (const char* s = kSegments[digit % 10]; *s; ++s) {
            switch (*s) {
            case 'a': FillRect(left - grow, top - grow, innerW + 2 * grow, t + 2 * grow, colour); break;
            case 'b': FillRect(right - grow, top - grow, t + 2 * grow, mid - top + t + 2 * grow, colour); break;
            case 'c': FillRect(right - grow, mid - grow, t + 2 * grow, bottom - mid + t + 2 * grow, colour); break;
            case 'd': FillRect(left - grow, bottom - grow, innerW + 2 * grow, t + 2 * grow, colour); break;
            case 'e': FillRect(left - grow, mid - grow, t + 2 * grow, bottom - mid + t + 2 * grow, colour); break;
            case 'f': FillRect(left - grow, top - grow, t + 2 * grow, mid - top + t + 2 * grow, colour); break;
            case 'g': FillRect(left - grow, mid - grow, innerW + 2 * grow, t + 2 * grow, colour); break;
            }
        }
    };
    // The outline is drawn grown by one pixel on every side, then the fill covers it, leaving a
    // one-pixel border around each segment.
    draw(outline, 1);
    draw(rgb, 0);
}

bool Raster::Save24(const std::string& path) const
{
    // Rounds each row up to a multiple of four bytes: w=5 gives 15, which rounds to 16.
    const int stride = (m_w * 3 + 3) & ~3;
    std::vector<uint8_t> b;
    Headers(b, m_w, m_h, 24, 0, uint32_t(stride) * m_h);
    for (int y = 0; y < m_h; ++y)
        for (int x = 0; x < m_w; ++x) {
            const uint32_t p = m_pixels[size_t(y) * m_w + x];
            // Pixel data starts at byte 54, since there is no palette, and is written in B, G, R
            // order.
            uint8_t* d = &b[54 + size_t(m_h - 1 - y) * stride + size_t(x) * 3];
            d[0] = uint8_t(p);
            d[1] = uint8_t(p >> 8);
            d[2] = uint8_t(p >> 16);
        }
    return WriteFile(path, b);
}

// Builds the palette in first-seen order. A 257th distinct colour abandons the palette and writes
// and returns a 24-bit file at the same path instead.
bool Raster::Save8(const std::string& path) const
{
    std::map<uint32_t, uint8_t> index;
    std::vector<uint32_t> palette;
    for (uint32_t p : m_pixels)
        if (!index.count(p)) {
            if (palette.size() == 256)
                return Save24(path);  // too many colours for a palette
            index[p] = uint8_t(palette.size());
            palette.push_back(p);
        }
    const int stride = (m_w + 3) & ~3;
    std::vector<uint8_t> b;
    // Readers expect a full 256-entry table for 8 bits.
    Headers(b, m_w, m_h, 8, 256, uint32_t(stride) * m_h);
    // Palette entries are stored as B, G, R, with the fourth byte left zero.
    for (size_t i = 0; i < palette.size(); ++i) {
        b[54 + i * 4] = uint8_t(palette[i]);
        b[54 + i * 4 + 1] = uint8_t(palette[i] >> 8);
        b[54 + i * 4 + 2] = uint8_t(palette[i] >> 16);
    }
    // Pixel data always begins after the full 256-entry table, matching the offset written by
    // Headers.
    const size_t pixels = 54 + 256 * 4;
    for (int y = 0; y < m_h; ++y)
        for (int x = 0; x < m_w; ++x)
            b[pixels + size_t(m_h - 1 - y) * stride + x] = index[m_pixels[size_t(y) * m_w + x]];
    return WriteFile(path, b);
}
