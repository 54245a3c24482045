#include "gfx/TextDrawing.h"

#include <SDL_surface.h>
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "data/TextEncoding.h"
#include "gfx/BitmapLoader.h"
#include "gfx/Display.h"
#include "gfx/LineBreaking.h"
#include "gfx/TextScripts.h"
#include "platform/sdl/FontCache.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;
// Drawn lines kept for reuse; message windows redraw the same text on every frame.
constexpr size_t kCacheBytes = 32u << 20;
// A cell taller than this is no text of the game; its glyph pictures would be enormous.
constexpr int kMaxCellHeight = 2048;
constexpr int64_t kFar = 1 << 24;

// The game's own text is code page 936; the messages of our layer are UTF-8.
enum class Encoding { Cp936, Utf8 };

// Both encodings end in the same 32-bit characters; each has its converter, which is only
// used under the drawn-text cache's lock.
iconv_t ConverterFrom(Encoding encoding)
{
    static iconv_t cp936 = iconv_open("UTF-32LE", "CP936");
    static iconv_t utf8 = iconv_open("UTF-32LE", "UTF-8");
    return encoding == Encoding::Utf8 ? utf8 : cp936;
}

std::u32string Decode(std::string_view bytes, Encoding encoding)
{
    iconv_t converter = ConverterFrom(encoding);
    std::u32string out;
    if (converter == iconv_t(-1)) {
        for (unsigned char c : bytes)
            out.push_back(c < 0x80 ? char32_t(c) : kReplacement);
        return out;
    }
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    std::vector<char> in(bytes.begin(), bytes.end());
    char* inPtr = in.data();
    size_t inLeft = in.size();
    std::vector<char32_t> buffer(bytes.size() + 1);
    while (inLeft > 0) {
        char* outPtr = reinterpret_cast<char*>(buffer.data());
        size_t outLeft = buffer.size() * sizeof(char32_t);
        const size_t done = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
        const size_t produced = (buffer.size() * sizeof(char32_t) - outLeft) / sizeof(char32_t);
        for (size_t i = 0; i < produced; ++i) {
            const auto* raw = reinterpret_cast<const unsigned char*>(buffer.data() + i);
            out.push_back(char32_t(raw[0] | (raw[1] << 8) | (raw[2] << 16) | (uint32_t(raw[3]) << 24)));
        }
        if (done == size_t(-1) && errno != E2BIG) {
            // An invalid or cut-off sequence: one replacement character, then go on after its
            // first byte.
            out.push_back(kReplacement);
            ++inPtr;
            --inLeft;
            iconv(converter, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

std::string Utf8Of(const std::u32string& text, size_t begin, size_t end)
{
    std::string out;
    for (size_t i = begin; i < end; ++i)
        AppendUtf8(out, text[i]);
    return out;
}

// How many bytes of a text can matter to a rectangle `width` wide showing `rows` lines: no glyph
// is narrower than a pixel, so no line holds more characters than the rectangle is wide, and a
// character takes at most four bytes. A row to spare covers the look-ahead of the line break.
// Texts within the bound lay out as a whole; a longer one costs what a full rectangle costs.
size_t ShowableBytes(int64_t width, int64_t rows)
{
    constexpr int64_t kAtLeast = 4096;
    const int64_t perRow = std::clamp<int64_t>(width, 0, kFar) + 2;
    return size_t(std::max(kAtLeast, (std::clamp<int64_t>(rows, 0, kFar) + 2) * perRow * 4));
}

// The faces of UTF-8 text at one size: each character in the face of its script that has it
// (TextScripts.h), else the other one, else a fallback face; a box when no face has it.
struct FaceRun {
    TextFont* font;
    size_t begin;
    size_t end;
};

struct TextFaces {
    TextFont* song;
    TextFont* latin;
    int size;
    bool bold;

    TextFont* For(char32_t c, TextScript script) const
    {
        TextFont* first = script == TextScript::Cjk ? song : latin;
        TextFont* second = script == TextScript::Cjk ? latin : song;
        if (FontHasGlyph(first, c))
            return first;
        if (FontHasGlyph(second, c))
            return second;
        if (TextFont* other = OpenFallbackFont(c, size, bold))
            return other;
        return first ? first : second;
    }

    std::vector<FaceRun> Runs(const std::u32string& text, size_t begin, size_t end) const
    {
        std::vector<FaceRun> runs;
        const std::vector<TextScript> scripts = ScriptsOf(text, begin, end);
        for (size_t i = begin; i < end; ++i) {
            TextFont* font = For(text[i], scripts[i - begin]);
            if (runs.empty() || runs.back().font != font)
                runs.push_back({font, i, i + 1});
            else
                runs.back().end = i + 1;
        }
        return runs;
    }

    int Width(const std::u32string& text, size_t begin, size_t end) const
    {
        int width = 0;
        for (const FaceRun& run : Runs(text, begin, end))
            width += TextWidth(run.font, Utf8Of(text, run.begin, run.end));
        return width;
    }

    // The runs side by side on one baseline, the deepest ascent's.
    SDL_Surface* Render(const std::u32string& text, size_t begin, size_t end, ColorRef colour) const;
};

SDL_Surface* TextFaces::Render(const std::u32string& text, size_t begin, size_t end, ColorRef colour) const
{
    struct Piece {
        SurfacePtr picture;
        int ascent;
    };
    std::vector<Piece> pieces;
    int baseline = 0;
    for (const FaceRun& run : Runs(text, begin, end)) {
        SurfacePtr picture(
            RenderTextLine(run.font, Utf8Of(text, run.begin, run.end), RedOf(colour), GreenOf(colour), BlueOf(colour)));
        if (!picture)
            continue;
        const int ascent = FontAscent(run.font);
        baseline = std::max(baseline, ascent);
        pieces.push_back({std::move(picture), ascent});
    }
    if (pieces.size() == 1 && pieces[0].ascent == baseline)
        return pieces[0].picture.release();
    int width = 0;
    int height = 0;
    for (const Piece& piece : pieces) {
        width += piece.picture->w;
        height = std::max(height, baseline - piece.ascent + piece.picture->h);
    }
    if (width <= 0 || height <= 0)
        return nullptr;
    SDL_Surface* line = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!line)
        return nullptr;
    SDL_FillRect(line, nullptr, 0);
    // All runs are one colour: where two overlap (an overhanging glyph) the stronger coverage wins.
    int x = 0;
    for (const Piece& piece : pieces) {
        SDL_Surface* from = piece.picture.get();
        const int top = baseline - piece.ascent;
        if (SDL_LockSurface(from) == 0) {
            for (int row = 0; row < from->h; ++row) {
                const auto* in = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(from->pixels) + row * from->pitch);
                auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(line->pixels) + (top + row) * line->pitch) + x;
                for (int col = 0; col < from->w && x + col < width; ++col)
                    if ((in[col] >> 24) > (out[col] >> 24))
                        out[col] = in[col];
            }
            SDL_UnlockSurface(from);
        }
        x += from->w;
    }
    SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_BLEND);
    return line;
}

// Lines past maxLines are not laid out.
std::vector<LineSpan> LayOut(TextFont* font, const std::u32string& text, int maxWidth, uint32_t format,
                             Encoding encoding, const TextFaces* faces, size_t maxLines = SIZE_MAX)
{
    if (encoding == Encoding::Utf8 && faces)
        return BreakLines(
            text, maxWidth, (format & DT_SINGLELINE) != 0,
            [faces](const std::u32string& t, size_t begin, size_t end) { return faces->Width(t, begin, end); },
            WideCharacters::CjkOnly, maxLines);
    return BreakLines(
        text, maxWidth, (format & DT_SINGLELINE) != 0,
        [font](const std::u32string& t, size_t begin, size_t end) { return TextWidth(font, Utf8Of(t, begin, end)); },
        encoding == Encoding::Utf8 ? WideCharacters::CjkOnly : WideCharacters::AllNonAscii, maxLines);
}

// The lines a rectangle `shownHeight` tall can show, one more for a line cut at its foot.
size_t ShowableLines(int64_t shownHeight, int size)
{
    return size_t(std::clamp<int64_t>(shownHeight, 0, kFar) / size + 1);
}

struct DrawnLine {
    SurfacePtr picture;
    int dx;  // from the rectangle's left
    int dy;  // from the rectangle's top
};

struct DrawnText {
    std::vector<DrawnLine> lines;
    size_t bytes = 0;
};

class DrawnTextCache {
public:
    std::mutex lock;

    const DrawnText* Find(const std::string& key)
    {
        auto found = m_index.find(key);
        if (found == m_index.end())
            return nullptr;
        m_order.splice(m_order.begin(), m_order, found->second);
        return &found->second->second;
    }

    const DrawnText* Add(const std::string& key, DrawnText text)
    {
        m_bytes += text.bytes;
        m_order.emplace_front(key, std::move(text));
        m_index[key] = m_order.begin();
        while (m_bytes > kCacheBytes && m_order.size() > 1) {
            m_bytes -= m_order.back().second.bytes;
            m_index.erase(m_order.back().first);
            m_order.pop_back();
        }
        return &m_order.front().second;
    }

    void DropIfStale(uint64_t generation)
    {
        if (generation == m_generation)
            return;
        m_generation = generation;
        m_order.clear();
        m_index.clear();
        m_bytes = 0;
    }

private:
    using Entry = std::pair<std::string, DrawnText>;
    std::list<Entry> m_order;
    std::unordered_map<std::string, std::list<Entry>::iterator> m_index;
    size_t m_bytes = 0;
    uint64_t m_generation = 0;
};

DrawnTextCache& Cache()
{
    static DrawnTextCache cache;
    return cache;
}

std::string CacheKey(std::string_view text, Encoding encoding, int width, int height, int shownHeight, int size,
                     ColorRef colour, bool bold, uint32_t format)
{
    const int32_t fields[] = {width,        height, shownHeight,     size, int32_t(colour), bold ? 1 : 0,
                              int32_t(format), int32_t(encoding)};
    std::string key(reinterpret_cast<const char*>(fields), sizeof fields);
    key.append(text);
    return key;
}

// Lines from `shownHeight` below the rectangle's top down are not drawn: they would be cut off.
DrawnText Draw(TextFont* font, const TextFaces* faces, std::string_view bytes, Encoding encoding, int width,
               int height, int shownHeight, int size, ColorRef colour, uint32_t format)
{
    const std::u32string text = Decode(bytes, encoding);
    const std::vector<LineSpan> lines =
        LayOut(font, text, width, format, encoding, faces, ShowableLines(shownHeight, size));
    DrawnText drawn;
    int dy = 0;
    if ((format & DT_SINGLELINE) && (format & DT_BOTTOM))
        dy = height - size;
    else if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
        dy = (height - size) / 2;
    for (const LineSpan& line : lines) {
        SurfacePtr picture(faces ? faces->Render(text, line.begin, line.end, colour)
                                 : RenderTextLine(font, Utf8Of(text, line.begin, line.end), RedOf(colour),
                                                  GreenOf(colour), BlueOf(colour)));
        if (picture) {
            int dx = 0;
            if (format & DT_CENTER)
                dx = (width - picture->w) / 2;
            else if (format & DT_RIGHT)
                dx = width - picture->w;
            drawn.bytes += size_t(picture->pitch) * picture->h;
            drawn.lines.push_back({std::move(picture), dx, dy});
        }
        dy += size;
        if (dy >= shownHeight)
            break;
    }
    return drawn;
}

}  // namespace

namespace {

std::function<void(const std::string&)>& DrawnTextObserver()
{
    static std::function<void(const std::string&)> observer;
    return observer;
}

int DrawOnSurface(SDL_Surface* target, const Rect& rect, std::string_view text, Encoding encoding, int size,
                  ColorRef colour, bool bold, uint32_t format)
{
    if (!target || size <= 0 || size > kMaxCellHeight)
        return -1;
    format |= DT_WORDBREAK | DT_NOPREFIX;
    // The game passed C strings: the text ends at the first NUL.
    text = text.substr(0, text.find('\0'));
    // Sizes beyond any screen are cut to one that still is, so that absurd rectangles cannot
    // overflow the arithmetic below.
    const int width = int(std::clamp<int64_t>(int64_t(rect.right) - rect.left, -kFar, kFar));
    const int height = int(std::clamp<int64_t>(int64_t(rect.bottom) - rect.top, -kFar, kFar));
    SDL_Rect clip{0, 0, target->w, target->h};
    if (!(format & DT_NOCLIP)) {
        const int64_t left = std::max<int64_t>(rect.left, 0);
        const int64_t top = std::max<int64_t>(rect.top, 0);
        const int64_t right = std::min<int64_t>(int64_t(rect.left) + width, target->w);
        const int64_t bottom = std::min<int64_t>(int64_t(rect.top) + height, target->h);
        if (right <= left || bottom <= top)
            return 0;
        clip = SDL_Rect{int(left), int(top), int(right - left), int(bottom - top)};
    }
    if (text.empty())
        return 0;
    // Lines below the rectangle are clipped away; unclipped text runs on to the target's foot. A
    // single line may be centred on any width, so it is given the target's width on either side.
    const int shownHeight =
        (format & DT_NOCLIP) ? int(std::clamp<int64_t>(int64_t(target->h) - rect.top, -kFar, kFar)) : height;
    const int64_t shownWidth = (format & DT_SINGLELINE) ? int64_t(width) + 2 * int64_t(target->w) : width;
    text = text.substr(0, std::min(text.size(), ShowableBytes(shownWidth, shownHeight / size + 1)));
    if (DrawnTextObserver())
        DrawnTextObserver()(encoding == Encoding::Utf8 ? std::string(text) : GbkToUtf8(text));
    TextFont* font = OpenTextFont(size, bold);
    if (!font)
        return -1;

    DrawnTextCache& cache = Cache();
    std::lock_guard<std::mutex> guard(cache.lock);
    cache.DropIfStale(TextFontGeneration());
    const std::string key = CacheKey(text, encoding, width, height, shownHeight, size, colour, bold, format);
    const DrawnText* drawn = cache.Find(key);
    if (!drawn) {
        const TextFaces faces{font, OpenLatinFont(size, bold), size, bold};
        drawn = cache.Add(key, Draw(font, encoding == Encoding::Utf8 ? &faces : nullptr, text, encoding, width, height,
                                    shownHeight, size, colour, format));
    }

    SDL_Rect oldClip;
    SDL_GetClipRect(target, &oldClip);
    SDL_SetClipRect(target, &clip);
    for (const DrawnLine& line : drawn->lines) {
        const int64_t x = int64_t(rect.left) + line.dx;
        const int64_t y = int64_t(rect.top) + line.dy;
        if (x < -kFar || x > kFar || y < -kFar || y > kFar)
            continue;
        SDL_Rect at{int(x), int(y), 0, 0};
        SDL_BlitSurface(line.picture.get(), nullptr, target, &at);
    }
    SDL_SetClipRect(target, &oldClip);
    return 0;
}

}  // namespace

int DrawTextOnBack(CDisplay& display, const Rect& rect, std::string_view text, int size, ColorRef colour, bool bold,
                   uint32_t format)
{
    if (IsMarkedUtf8Text(text))
        return DrawOnSurface(display.BackBuffer(), rect, text.substr(1), Encoding::Utf8, size, colour, bold, format);
    return DrawOnSurface(display.BackBuffer(), rect, text, Encoding::Cp936, size, colour, bold, format);
}

int DrawTextOnSurface(SDL_Surface* surface, const Rect& rect, std::string_view text, int size, ColorRef colour,
                      bool bold, uint32_t format)
{
    if (IsMarkedUtf8Text(text))
        return DrawOnSurface(surface, rect, text.substr(1), Encoding::Utf8, size, colour, bold, format);
    return DrawOnSurface(surface, rect, text, Encoding::Cp936, size, colour, bold, format);
}

int DrawUtf8Text(SDL_Surface* target, const Rect& rect, std::string_view utf8, int size, ColorRef colour, bool bold,
                 uint32_t format)
{
    return DrawOnSurface(target, rect, utf8, Encoding::Utf8, size, colour, bold, format);
}

void SetDrawnTextObserver(std::function<void(const std::string&)> observer)
{
    DrawnTextObserver() = std::move(observer);
}

TextExtent MeasureUtf8Text(std::string_view utf8, int size, bool bold, int maxWidth)
{
    TextExtent extent;
    TextFont* font = size > 0 && size <= kMaxCellHeight ? OpenTextFont(size, bold) : nullptr;
    if (!font)
        return extent;
    std::lock_guard<std::mutex> guard(Cache().lock);
    // Nothing taller than a screen is measured: the box it sizes could not show more.
    constexpr int kScreenHeight = 625;
    const TextFaces faces{font, OpenLatinFont(size, bold), size, bold};
    utf8 = utf8.substr(0, utf8.find('\0'));
    utf8 = utf8.substr(0, std::min(utf8.size(), ShowableBytes(maxWidth, kScreenHeight / size + 1)));
    const std::u32string text = Decode(utf8, Encoding::Utf8);
    for (const LineSpan& line :
         LayOut(font, text, maxWidth, DT_WORDBREAK, Encoding::Utf8, &faces, ShowableLines(kScreenHeight, size))) {
        extent.width = std::max(extent.width, faces.Width(text, line.begin, line.end));
        extent.height += size;
    }
    return extent;
}

std::vector<size_t> Utf8PageStarts(std::string_view utf8, int size, bool bold, int width, int linesPerPage)
{
    std::vector<size_t> starts{0};
    TextFont* font = size > 0 && size <= kMaxCellHeight ? OpenTextFont(size, bold) : nullptr;
    if (!font || linesPerPage <= 0)
        return starts;
    std::lock_guard<std::mutex> guard(Cache().lock);
    const TextFaces faces{font, OpenLatinFont(size, bold), size, bold};
    utf8 = utf8.substr(0, utf8.find('\0'));
    const std::u32string text = Decode(utf8, Encoding::Utf8);
    // Byte offset of every character, to cut the UTF-8 where a page's first line begins.
    std::vector<size_t> offsets;
    offsets.reserve(text.size() + 1);
    size_t at = 0;
    for (char32_t c : text) {
        offsets.push_back(at);
        std::string one;
        AppendUtf8(one, c);
        at += one.size();
    }
    offsets.push_back(at);
    const std::vector<LineSpan> lines = LayOut(font, text, width, DT_WORDBREAK, Encoding::Utf8, &faces);
    for (size_t line = size_t(linesPerPage); line < lines.size(); line += size_t(linesPerPage))
        starts.push_back(std::min(offsets[lines[line].begin], utf8.size()));
    return starts;
}

void SetLatinTextFontFile(const std::string& path)
{
    SetLatinFontFile(path);
}

void SetTextFontFile(const std::string& path)
{
    SetFontCacheFile(path);
}
