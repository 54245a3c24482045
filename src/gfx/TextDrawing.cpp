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

#include "gfx/BitmapLoader.h"
#include "gfx/Display.h"
#include "platform/sdl/FontCache.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;
// Drawn lines kept for reuse; message windows redraw the same text on every frame.
constexpr size_t kCacheBytes = 32u << 20;
// A cell taller than this is no text of the game; its glyph pictures would be enormous.
constexpr int kMaxCellHeight = 2048;
constexpr int64_t kFar = 1 << 24;

std::u32string DecodeCp936(std::string_view bytes)
{
    static iconv_t converter = iconv_open("UTF-32LE", "CP936");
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

bool IsSpace(char32_t c) { return c == U' '; }
bool IsWide(char32_t c) { return c >= 0x80; }

// A line may end between i - 1 and i: at a space between Latin words, or on either side of a
// CJK character.
bool CanBreakBefore(const std::u32string& text, size_t i)
{
    if (i == 0 || i >= text.size())
        return true;
    const char32_t before = text[i - 1];
    const char32_t here = text[i];
    if (IsSpace(here))
        return !IsSpace(before);
    return IsSpace(before) || IsWide(before) || IsWide(here);
}

struct LineSpan {
    size_t begin;
    size_t end;
};

// Greedy word wrapping of one paragraph into lines no wider than maxWidth; a word wider than a
// whole line is cut where it stops fitting, and every line takes at least one character.
void WrapParagraph(TextFont* font, const std::u32string& text, size_t begin, size_t end, int maxWidth,
                   std::vector<LineSpan>& lines)
{
    if (begin == end) {
        lines.push_back({begin, end});
        return;
    }
    size_t pos = begin;
    while (pos < end) {
        size_t fits = pos;
        size_t lastBreak = pos;
        while (fits < end) {
            if (!IsSpace(text[fits]) && TextWidth(font, Utf8Of(text, pos, fits + 1)) > maxWidth)
                break;
            ++fits;
            if (fits == end || CanBreakBefore(text, fits))
                lastBreak = fits;
        }
        size_t lineEnd = fits == end ? end : lastBreak;
        if (lineEnd == pos)
            lineEnd = std::max(fits, pos + 1);
        size_t trimmed = lineEnd;
        while (trimmed > pos && IsSpace(text[trimmed - 1]))
            --trimmed;
        lines.push_back({pos, trimmed});
        pos = lineEnd;
        // The spaces where a line breaks are not drawn at the start of the next one.
        while (pos < end && IsSpace(text[pos]))
            ++pos;
    }
}

std::vector<LineSpan> LayOut(TextFont* font, const std::u32string& text, int maxWidth, uint32_t format)
{
    std::vector<LineSpan> lines;
    if (format & DT_SINGLELINE) {
        lines.push_back({0, text.size()});
        return lines;
    }
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != U'\r' && text[i] != U'\n')
            continue;
        WrapParagraph(font, text, start, i, maxWidth, lines);
        if (i + 1 < text.size() && text[i] == U'\r' && text[i + 1] == U'\n')
            ++i;
        start = i + 1;
        if (start == text.size())
            break;
    }
    return lines;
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

std::string CacheKey(std::string_view text, int width, int height, int size, ColorRef colour, bool bold, uint32_t format)
{
    const int32_t fields[] = {width, height, size, int32_t(colour), bold ? 1 : 0, int32_t(format)};
    std::string key(reinterpret_cast<const char*>(fields), sizeof fields);
    key.append(text);
    return key;
}

DrawnText Draw(TextFont* font, std::string_view bytes, int width, int height, int size, ColorRef colour,
               uint32_t format)
{
    const std::u32string text = DecodeCp936(bytes);
    const std::vector<LineSpan> lines = LayOut(font, text, width, format);
    DrawnText drawn;
    int dy = 0;
    if ((format & DT_SINGLELINE) && (format & DT_BOTTOM))
        dy = height - size;
    else if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
        dy = (height - size) / 2;
    for (const LineSpan& line : lines) {
        const std::string utf8 = Utf8Of(text, line.begin, line.end);
        SurfacePtr picture(RenderTextLine(font, utf8, RedOf(colour), GreenOf(colour), BlueOf(colour)));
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
        // Lines wholly below the rectangle would be clipped away.
        if (!(format & DT_NOCLIP) && dy >= height)
            break;
    }
    return drawn;
}

}  // namespace

int DrawTextOnBack(CDisplay& display, const Rect& rect, std::string_view text, int size, ColorRef colour, bool bold,
                   uint32_t format)
{
    return DrawTextOnSurface(display.BackBuffer(), rect, text, size, colour, bold, format);
}

int DrawTextOnSurface(SDL_Surface* back, const Rect& rect, std::string_view text, int size, ColorRef colour, bool bold,
                      uint32_t format)
{
    if (!back || size <= 0 || size > kMaxCellHeight)
        return -1;
    format |= DT_WORDBREAK | DT_NOPREFIX;
    // The game passed C strings: the text ends at the first NUL.
    text = text.substr(0, text.find('\0'));
    // Sizes beyond any screen are cut to one that still is, so that absurd rectangles cannot
    // overflow the arithmetic below.
    const int width = int(std::clamp<int64_t>(int64_t(rect.right) - rect.left, -kFar, kFar));
    const int height = int(std::clamp<int64_t>(int64_t(rect.bottom) - rect.top, -kFar, kFar));
    SDL_Rect clip{0, 0, back->w, back->h};
    if (!(format & DT_NOCLIP)) {
        const int64_t left = std::max<int64_t>(rect.left, 0);
        const int64_t top = std::max<int64_t>(rect.top, 0);
        const int64_t right = std::min<int64_t>(int64_t(rect.left) + width, back->w);
        const int64_t bottom = std::min<int64_t>(int64_t(rect.top) + height, back->h);
        if (right <= left || bottom <= top)
            return 0;
        clip = SDL_Rect{int(left), int(top), int(right - left), int(bottom - top)};
    }
    if (text.empty())
        return 0;
    TextFont* font = OpenTextFont(size, bold);
    if (!font)
        return -1;

    DrawnTextCache& cache = Cache();
    std::lock_guard<std::mutex> guard(cache.lock);
    cache.DropIfStale(TextFontGeneration());
    const std::string key = CacheKey(text, width, height, size, colour, bold, format);
    const DrawnText* drawn = cache.Find(key);
    if (!drawn)
        drawn = cache.Add(key, Draw(font, text, width, height, size, colour, format));

    SDL_Rect oldClip;
    SDL_GetClipRect(back, &oldClip);
    SDL_SetClipRect(back, &clip);
    for (const DrawnLine& line : drawn->lines) {
        const int64_t x = int64_t(rect.left) + line.dx;
        const int64_t y = int64_t(rect.top) + line.dy;
        if (x < -kFar || x > kFar || y < -kFar || y > kFar)
            continue;
        SDL_Rect at{int(x), int(y), 0, 0};
        SDL_BlitSurface(line.picture.get(), nullptr, back, &at);
    }
    SDL_SetClipRect(back, &oldClip);
    return 0;
}

void SetTextFontFile(const std::string& path)
{
    SetFontCacheFile(path);
}
