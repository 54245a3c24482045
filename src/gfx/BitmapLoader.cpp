#include "gfx/BitmapLoader.h"

#include <SDL_pixels.h>
#include <SDL_rwops.h>
#include <SDL_surface.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/FileLookup.h"
#include "platform/FileReader.h"
#include "platform/MessageBox.h"
#include "platform/EngineTexts.h"

namespace {

constexpr int kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBiJpeg = 4;
constexpr uint32_t kBiPng = 5;
constexpr uint32_t kBiAlphaBitfields = 6;
// The longest header (BITMAPV5HEADER); its first 40 bytes are the info header.
constexpr uint32_t kLongestHeaderSize = 124;

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

struct FileLayout {
    BitmapHeader header;  // the height made positive for a top-down picture
    uint32_t pixelOffset = 0;  // from the file header; 0 means "right after the colour table"
    uint32_t maskBytes = 0;    // colour masks stored after a 40-byte header
    uint32_t masks[4] = {};    // red, green, blue, alpha of 16- and 32-bit pixels
    bool topDown = false;      // rows stored from the top (a negative height in the file)
};

// Where a refusal goes: the caller's text when it asked for one, else one stderr line. Faults a
// picture still shows with go to `note` (stderr when null).
struct Refusal {
    std::string_view name;
    std::string* why;
    std::string* note;

    void Say(const std::string& reason) const
    {
        if (why)
            *why = reason;
        else
            std::fprintf(stderr, "corvan: %.*s: not a usable bitmap (%s)\n", int(name.size()), name.data(),
                         reason.c_str());
    }
    void Note(const std::string& fault) const
    {
        if (note)
            *note = fault;
        else
            std::fprintf(stderr, "corvan: %.*s: %s\n", int(name.size()), name.data(), fault.c_str());
    }
};

bool StartsWith(const uint8_t* bytes, size_t size, std::string_view magic)
{
    return size >= magic.size() && std::memcmp(bytes, magic.data(), magic.size()) == 0;
}

// Text files (a script or a note saved under a picture's name) have no control bytes but
// tabs and line ends.
bool LooksLikeText(const uint8_t* bytes, size_t size)
{
    for (size_t i = 0; i < size; ++i) {
        const uint8_t c = bytes[i];
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F)
            return false;
    }
    return size > 0;
}

// What a file without the "BM" signature is, told by the magic bytes of the usual suspects.
std::string NotBmpText(const uint8_t* bytes, size_t size)
{
    static const struct {
        std::string_view magic;
        const char* what;
    } kinds[] = {
        {std::string_view("\x89PNG\r\n\x1A\n", 8), "PNG data"},
        {"\xFF\xD8\xFF", "JPEG data"},
        {"GIF87a", "GIF data"},
        {"GIF89a", "GIF data"},
        {std::string_view("II*\0", 4), "TIFF data"},
        {std::string_view("MM\0*", 4), "TIFF data"},
        {"OggS", "Ogg data"},
        {"MThd", "MIDI music"},
        {"RIFF", "RIFF data"},
    };
    if (size == 0)
        return "an empty file, not a BMP picture";
    const char* what = nullptr;
    for (const auto& kind : kinds)
        if (StartsWith(bytes, size, kind.magic)) {
            what = kind.what;
            break;
        }
    if (what && std::strcmp(what, "RIFF data") == 0 && size >= 12 && std::memcmp(bytes + 8, "WAVE", 4) == 0)
        what = "WAV sound data";
    if (!what && LooksLikeText(bytes, size))
        what = "text";
    if (what)
        return std::string("not a BMP picture: this is ") + what;
    return "not a BMP picture: it does not start with \"BM\"";
}

bool IsRleCompression(uint32_t compression)
{
    return compression == kBiRle8 || compression == kBiRle4;
}

bool HasMasks(uint32_t compression)
{
    return compression == kBiBitfields || compression == kBiAlphaBitfields;
}

// Reads the file and info headers. The original loader trusted their size fields blindly; here
// they only decide whether the file is worth handing to the decoder.
std::optional<FileLayout> ReadLayout(SDL_RWops* rw, std::string* why)
{
    uint8_t bytes[kFileHeaderSize + kLongestHeaderSize] = {};
    const size_t got = SDL_RWread(rw, bytes, 1, sizeof bytes);
    if (!StartsWith(bytes, got, "BM")) {
        *why = NotBmpText(bytes, got);
        return std::nullopt;
    }
    if (got < kFileHeaderSize + 4) {
        *why = "too short";
        return std::nullopt;
    }
    FileLayout layout;
    layout.pixelOffset = Le32(bytes + 10);
    const uint8_t* info = bytes + kFileHeaderSize;
    BitmapHeader& h = layout.header;
    h.size = Le32(info);
    if (h.size == kCoreHeaderSize && got >= kFileHeaderSize + kCoreHeaderSize) {
        // OS/2 core header: 16-bit unsigned sizes, no compression field.
        h.width = Le16(info + 4);
        h.height = Le16(info + 6);
        h.planes = Le16(info + 8);
        h.bitCount = Le16(info + 10);
        return layout;
    }
    if (h.size < kInfoHeaderSize || got < kFileHeaderSize + kInfoHeaderSize) {
        *why = "unknown or truncated header";
        return std::nullopt;
    }
    h.width = int32_t(Le32(info + 4));
    h.height = int32_t(Le32(info + 8));
    h.planes = Le16(info + 12);
    h.bitCount = Le16(info + 14);
    h.compression = Le32(info + 16);
    h.sizeImage = Le32(info + 20);
    h.xPelsPerMeter = int32_t(Le32(info + 24));
    h.yPelsPerMeter = int32_t(Le32(info + 28));
    h.clrUsed = Le32(info + 32);
    h.clrImportant = Le32(info + 36);
    if (HasMasks(h.compression)) {
        // A 40-byte header is followed by the masks (three, or four with alpha); longer headers
        // hold them at the same place inside.
        const uint32_t count = h.compression == kBiAlphaBitfields ? 4 : 3;
        if (h.size == kInfoHeaderSize)
            layout.maskBytes = count * 4;
        const uint32_t inHeader = h.size == kInfoHeaderSize ? count : std::min(count, (std::min(h.size, kLongestHeaderSize) - kInfoHeaderSize) / 4);
        if (got < kFileHeaderSize + kInfoHeaderSize + inHeader * 4 || inHeader < 3) {
            *why = "its colour masks are missing";
            return std::nullopt;
        }
        for (uint32_t i = 0; i < inHeader; ++i)
            layout.masks[i] = Le32(info + kInfoHeaderSize + 4 * i);
    } else if (h.bitCount == 16) {
        layout.masks[0] = 0x7C00;
        layout.masks[1] = 0x03E0;
        layout.masks[2] = 0x001F;
    } else if (h.bitCount == 32) {
        layout.masks[0] = 0xFF0000;
        layout.masks[1] = 0x00FF00;
        layout.masks[2] = 0x0000FF;
    }
    if (h.height < 0 && h.height != INT32_MIN) {
        if (IsRleCompression(h.compression)) {
            *why = "a run-length picture with a negative height: only uncompressed pictures may be stored top-down";
            return std::nullopt;
        }
        h.height = -h.height;
        layout.topDown = true;
    }
    return layout;
}

// Why the decoder cannot read this combination of depth and compression; empty when it can.
std::string FormatFault(const FileLayout& layout)
{
    const BitmapHeader& h = layout.header;
    const std::string bits = std::to_string(h.bitCount) + " bits per pixel";
    switch (h.compression) {
    case kBiRgb:
        if (h.bitCount == 1 || h.bitCount == 4 || h.bitCount == 8 || h.bitCount == 24 ||
            (h.size != kCoreHeaderSize && (h.bitCount == 16 || h.bitCount == 32)))
            return "";
        return bits + ", which no BMP picture has";
    case kBiRle8:
    case kBiRle4: {
        const int wanted = h.compression == kBiRle8 ? 8 : 4;
        if (h.bitCount == wanted)
            return "";
        return "RLE" + std::to_string(wanted) + " compression with " + bits + " (it needs " + std::to_string(wanted) + ")";
    }
    case kBiBitfields:
    case kBiAlphaBitfields:
        if (h.bitCount != 16 && h.bitCount != 32)
            return "colour masks with " + bits + " (they are for 16 and 32)";
        if ((layout.masks[0] | layout.masks[1] | layout.masks[2]) == 0)
            return "its colour masks are all zero";
        return "";
    case kBiJpeg:
        return "JPEG data inside a BMP picture, which the game cannot decode";
    case kBiPng:
        return "PNG data inside a BMP picture, which the game cannot decode";
    default:
        return "compression " + std::to_string(h.compression) + ", which no BMP picture uses";
    }
}

bool SizeFitsSurface(const BitmapHeader& h)
{
    return h.width > 0 && h.height > 0 && h.width <= CDisplay::kMaxSurfaceSide &&
           h.height <= CDisplay::kMaxSurfaceSide;
}

int64_t HeaderEnd(const FileLayout& layout)
{
    return kFileHeaderSize + int64_t(layout.header.size) + layout.maskBytes;
}

// Where the pixel rows start: the file header's offset, or, without one, after the colour table
// (as long as the depth's whole table for paletted pictures, as the game assumed).
int64_t PixelStart(const FileLayout& layout)
{
    if (layout.pixelOffset)
        return layout.pixelOffset;
    const BitmapHeader& h = layout.header;
    const int64_t entryBytes = h.size == kCoreHeaderSize ? 3 : 4;
    const int64_t entries = h.bitCount <= 8 ? int64_t(1) << h.bitCount : std::min<int64_t>(h.clrUsed, 256);
    return HeaderEnd(layout) + entries * entryBytes;
}

int64_t RowBytes(const BitmapHeader& h)
{
    return (int64_t(h.width) * h.bitCount + 31) / 32 * 4;
}

// Uncompressed rows must all be in the file. Checked before decoding so that a file whose
// header promises a large picture costs no memory, and so that a short file is refused instead
// of drawn with black rows.
bool RowsPresent(const FileLayout& layout, int64_t fileSize)
{
    const BitmapHeader& h = layout.header;
    if (IsRleCompression(h.compression))
        return true;
    return PixelStart(layout) + RowBytes(h) * h.height <= fileSize;
}

bool IsRle(const BitmapHeader& h)
{
    return (h.compression == kBiRle8 && h.bitCount == 8) || (h.compression == kBiRle4 && h.bitCount == 4);
}

// The colour table of a paletted picture; entries the file lacks are black.
std::vector<uint32_t> ReadPalette(SDL_RWops* rw, const BitmapHeader& h)
{
    const uint32_t full = 1u << h.bitCount;
    std::vector<uint32_t> palette(full, 0);
    const uint32_t entries = h.clrUsed == 0 || h.clrUsed > full ? full : h.clrUsed;
    std::vector<uint8_t> bytes(size_t(entries) * 4, 0);
    SDL_RWseek(rw, kFileHeaderSize + Sint64(h.size), RW_SEEK_SET);
    const size_t got = SDL_RWread(rw, bytes.data(), 4, entries);
    for (size_t i = 0; i < got; ++i)
        palette[i] = uint32_t(bytes[i * 4 + 2]) << 16 | uint32_t(bytes[i * 4 + 1]) << 8 | bytes[i * 4];
    return palette;
}

// The run-length data of a picture, from where its pixels start to the end of the file.
std::vector<uint8_t> ReadRleData(SDL_RWops* rw, const FileLayout& layout, size_t paletteSize, Sint64 fileSize)
{
    const BitmapHeader& h = layout.header;
    const Sint64 start = layout.pixelOffset ? layout.pixelOffset
                                            : kFileHeaderSize + Sint64(h.size) + Sint64(paletteSize) * 4;
    std::vector<uint8_t> data(size_t(std::max<Sint64>(fileSize - start, 0)));
    if (SDL_RWseek(rw, start, RW_SEEK_SET) < 0)
        data.clear();
    data.resize(data.empty() ? 0 : SDL_RWread(rw, data.data(), 1, data.size()));
    return data;
}

// Follows the runs and moves of an RLE4 or RLE8 stream, calling put(x, y, index) for every
// pixel inside the picture (y counts rows from the bottom, as they are stored). Nothing outside
// the picture is ever passed on, whatever the runs and moves claim. True when the stream covers
// the picture: it reaches its end marker or the last row.
template <typename Put>
bool WalkRle(const std::vector<uint8_t>& data, const BitmapHeader& h, Put&& put)
{
    const bool four = h.compression == kBiRle4;
    int64_t x = 0, y = 0;
    auto emit = [&](uint32_t index) {
        if (x < h.width && y < h.height)
            put(x, y, index);
        ++x;
    };
    size_t at = 0;
    auto more = [&](size_t n) { return data.size() - at >= n; };
    while (y < h.height && more(2)) {
        const uint8_t count = data[at++];
        const uint8_t value = data[at++];
        if (count > 0) {
            for (int i = 0; i < count && x < h.width; ++i)
                emit(four ? (i % 2 ? value & 0x0F : value >> 4) : value);
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            if (!more(2))
                break;
            x += data[at++];
            y += data[at++];
        } else {
            const size_t bytes = four ? (size_t(value) + 1) / 2 : value;
            const size_t used = std::min(bytes, data.size() - at);
            for (int i = 0; i < value && size_t(four ? i / 2 : i) < used; ++i) {
                const uint8_t b = data[at + size_t(four ? i / 2 : i)];
                emit(four ? (i % 2 ? b & 0x0F : b >> 4) : b);
            }
            at += std::min(bytes + (bytes % 2), data.size() - at);  // runs are padded to 16 bits
        }
    }
    return y >= h.height;
}

constexpr const char* kRleEndsEarly = "run-length data ends before the picture does; the rest shows colour 0";

// Run-length pictures are decoded here rather than by SDL, which refuses a stream that ends
// early: a picture decodes as far as its data goes, and pixels it never reaches keep colour 0.
SDL_Surface* DecodeRle(SDL_RWops* rw, const FileLayout& layout, Sint64 fileSize, const Refusal& refusal)
{
    const BitmapHeader& h = layout.header;
    const std::vector<uint32_t> palette = ReadPalette(rw, h);
    const std::vector<uint8_t> data = ReadRleData(rw, layout, palette.size(), fileSize);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, h.width, h.height, 32, SDL_PIXELFORMAT_RGB888);
    if (!surface)
        return nullptr;
    SDL_FillRect(surface, nullptr, palette[0]);
    const bool covered = WalkRle(data, h, [&](int64_t x, int64_t y, uint32_t index) {
        auto* row = static_cast<uint8_t*>(surface->pixels) + (h.height - 1 - y) * int64_t(surface->pitch);
        reinterpret_cast<uint32_t*>(row)[x] = palette[index & (palette.size() - 1)];
    });
    if (!covered)
        refusal.Note(kRleEndsEarly);
    return surface;
}

// The same walk without a surface: checking a folder of pictures that each claim 8192 x 8192
// must not cost 256 MiB and a fill per picture.
bool RleCoversPicture(SDL_RWops* rw, const FileLayout& layout, Sint64 fileSize)
{
    const size_t paletteSize = size_t(1) << layout.header.bitCount;
    return WalkRle(ReadRleData(rw, layout, paletteSize, fileSize), layout.header, [](int64_t, int64_t, uint32_t) {});
}

// One colour channel of a 16- or 32-bit pixel, scaled to eight bits whatever its mask's width.
class MaskChannel {
public:
    explicit MaskChannel(uint32_t mask) : m_mask(mask)
    {
        if (!mask)
            return;
        while (!((mask >> m_shift) & 1))
            ++m_shift;
        m_top = mask >> m_shift;
    }
    uint32_t Level(uint32_t pixel) const
    {
        if (!m_top)
            return 0;
        return uint32_t((uint64_t((pixel & m_mask) >> m_shift) * 255 + m_top / 2) / m_top);
    }

private:
    uint32_t m_mask;
    int m_shift = 0;
    uint64_t m_top = 0;
};

// 16- and 32-bit pictures, with the default masks or the file's own, are decoded here: SDL
// ignores the masks of alpha bitfields and refuses 32-bit masks it has no pixel format for.
// Alpha is dropped, as the game's surfaces have none.
SDL_Surface* DecodeMasked(SDL_RWops* rw, const FileLayout& layout)
{
    const BitmapHeader& h = layout.header;
    const MaskChannel red(layout.masks[0]), green(layout.masks[1]), blue(layout.masks[2]);
    const size_t rowBytes = size_t(RowBytes(h));
    const int bytesPerPixel = h.bitCount / 8;
    std::vector<uint8_t> row(rowBytes);
    if (SDL_RWseek(rw, PixelStart(layout), RW_SEEK_SET) < 0)
        return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, h.width, h.height, 32, SDL_PIXELFORMAT_RGB888);
    if (!surface)
        return nullptr;
    for (int r = 0; r < h.height; ++r) {
        if (SDL_RWread(rw, row.data(), 1, rowBytes) != rowBytes) {
            SDL_FreeSurface(surface);
            return nullptr;
        }
        const int y = layout.topDown ? r : h.height - 1 - r;
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + int64_t(y) * surface->pitch);
        for (int x = 0; x < h.width; ++x) {
            const uint8_t* p = row.data() + size_t(x) * size_t(bytesPerPixel);
            const uint32_t pixel = bytesPerPixel == 2 ? Le16(p) : Le32(p);
            out[x] = red.Level(pixel) << 16 | green.Level(pixel) << 8 | blue.Level(pixel);
        }
    }
    return surface;
}

SDL_Surface* DecodePixels(SDL_RWops* rw, const FileLayout& layout, Sint64 fileSize, const Refusal& refusal)
{
    if (IsRle(layout.header))
        return DecodeRle(rw, layout, fileSize, refusal);
    if (layout.header.bitCount == 16 || layout.header.bitCount == 32) {
        SDL_Surface* decoded = DecodeMasked(rw, layout);
        if (!decoded)
            refusal.Say("pixel rows missing");
        return decoded;
    }
    SDL_RWseek(rw, 0, RW_SEEK_SET);
    SDL_Surface* decoded = SDL_LoadBMP_RW(rw, 0);
    if (!decoded) {
        refusal.Say(SDL_GetError());
        return nullptr;
    }
    if (decoded->w != layout.header.width || decoded->h != layout.header.height) {
        SDL_FreeSurface(decoded);
        refusal.Say("size does not match its header");
        return nullptr;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(decoded);
    if (!converted)
        refusal.Say(SDL_GetError());
    return converted;
}

std::string SizeText(const BitmapHeader& h)
{
    return std::to_string(h.width) + " x " + std::to_string(h.height);
}

// A size in whole MiB, or KiB below one MiB, rounded up.
std::string MiB(int64_t bytes)
{
    if (bytes < (int64_t(1) << 20))
        return std::to_string((std::max<int64_t>(bytes, 0) + 1023) >> 10) + " KiB";
    return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MiB";
}

std::string LargePictureText(const BitmapHeader& h)
{
    return "its header claims " + SizeText(h) + " pixels, " + MiB(CDisplay::SurfaceBytes(h.width, h.height)) +
           " decoded, more than a quarter of the " + MiB(CDisplay::kMaxSlotBytes) + " all pictures together may take";
}

enum class DecodeMode { Pixels, CheckOnly };

// In CheckOnly mode the picture is decoded only as far as needed to find a fault, and the image
// comes back without pixels.
std::optional<DibImage> DecodeDib(SDL_RWops* rw, int64_t room, const Refusal& refusal,
                                  DecodeMode mode = DecodeMode::Pixels)
{
    const Sint64 fileSize = SDL_RWsize(rw);
    std::string why;
    std::optional<FileLayout> layout = ReadLayout(rw, &why);
    if (layout && (why = FormatFault(*layout)).empty() && PixelStart(*layout) < HeaderEnd(*layout))
        why = "its pixels would start inside its header";
    if (!why.empty()) {
        refusal.Say(why);
        return std::nullopt;
    }
    DibImage image;
    image.header = layout->header;
    // A size no slot can take, or more than the display has room for, is not decoded at all:
    // the caller's surface for it fails and says so.
    if (!SizeFitsSurface(image.header) ||
        CDisplay::SurfaceBytes(image.header.width, image.header.height) > room)
        return image;
    if (fileSize >= 0 && !RowsPresent(*layout, fileSize)) {
        refusal.Say("pixel rows missing");
        return std::nullopt;
    }
    if (mode == DecodeMode::CheckOnly && IsRle(layout->header)) {
        if (!RleCoversPicture(rw, *layout, fileSize))
            refusal.Note(kRleEndsEarly);
        return image;
    }
    image.pixels.reset(DecodePixels(rw, *layout, fileSize, refusal));
    if (!image.pixels)
        return std::nullopt;
    if (mode == DecodeMode::CheckOnly)
        image.pixels.reset();
    else if (const int64_t bytes = CDisplay::SurfaceBytes(image.Width(), image.Height()); bytes > kLargePictureBytes)
        refusal.Note(LargePictureText(image.header));
    return image;
}

}  // namespace

void SurfaceDeleter::operator()(SDL_Surface* surface) const
{
    SDL_FreeSurface(surface);
}

namespace {

// `why` takes what makes the picture unusable; `note` what it shows with (stderr when null). A
// file that cannot be opened at all (a folder, a pipe) is said on stderr and treated as missing,
// unless `unreadToWhy` asks for it in `why` too.
std::optional<DibImage> ReadDibPath(const std::filesystem::path& path, std::string_view name, int64_t room,
                                    std::string* why, std::string* note, bool unreadToWhy,
                                    DecodeMode mode = DecodeMode::Pixels)
{
    FileReadResult opened;
    std::FILE* file = OpenRegularFile(path, opened);
    if (!file) {
        if (why && unreadToWhy)
            *why = opened.why;
        else
            ReportUnreadFile(name, opened);
        return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromFP(file, SDL_TRUE);
    if (!rw) {
        std::fclose(file);
        return std::nullopt;
    }
    std::optional<DibImage> image = DecodeDib(rw, room, Refusal{name, why, note}, mode);
    SDL_RWclose(rw);
    return image;
}

}  // namespace

std::optional<DibImage> ReadDibFile(std::string_view gamePath, int64_t room, std::string* why)
{
    auto path = GameFiles().Resolve(gamePath);
    if (!path)
        return std::nullopt;
    return ReadDibPath(*path, gamePath, room, why, nullptr, false);
}

std::optional<DibImage> ReadDibMemory(const void* data, size_t size, std::string_view name)
{
    if (size > size_t(INT32_MAX))
        return std::nullopt;
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw)
        return std::nullopt;
    std::optional<DibImage> image = DecodeDib(rw, CDisplay::kMaxSlotBytes, Refusal{name, nullptr, nullptr});
    SDL_RWclose(rw);
    return image;
}

std::string SurfaceSizeFault(const BitmapHeader& h, int64_t room)
{
    const std::string most = std::to_string(CDisplay::kMaxSurfaceSide);
    if (h.width <= 0 || h.height <= 0)
        return "its header gives the size " + SizeText(h) + ", which no picture has";
    if (h.width > CDisplay::kMaxSurfaceSide)
        return std::to_string(h.width) + " pixels wide, more than " + most;
    if (h.height > CDisplay::kMaxSurfaceSide)
        return std::to_string(h.height) + " pixels high, more than " + most;
    const int64_t bytes = CDisplay::SurfaceBytes(h.width, h.height);
    if (bytes > CDisplay::kMaxSlotBytes)
        return SizeText(h) + " pixels, more than all pictures together may take decoded (" +
               MiB(CDisplay::kMaxSlotBytes) + ")";
    if (bytes > room)
        return SizeText(h) + " pixels, " + MiB(bytes) + " decoded, more than the " + MiB(room) +
               " the pictures already shown leave";
    return "";
}

std::optional<PictureProblem> PictureFault(const std::filesystem::path& path)
{
    std::string why;
    std::optional<DibImage> image =
        ReadDibPath(path, "", CDisplay::kMaxSlotBytes, &why, &why, true, DecodeMode::CheckOnly);
    if (!image || !why.empty())
        return PictureProblem{why.empty() ? "cannot be read" : why};
    const BitmapHeader& h = image->header;
    if (std::string size = SurfaceSizeFault(h, CDisplay::kMaxSlotBytes); !size.empty())
        return PictureProblem{size};
    if (CDisplay::SurfaceBytes(h.width, h.height) > kLargePictureBytes)
        return PictureProblem{LargePictureText(h), true};
    return std::nullopt;
}

void ReportPictureFailure(CDisplay& display, const std::string& message, const std::string& why)
{
    const std::string text = why.empty() ? message : message + " (" + why + ")";
    if (display.FirstPictureReport(text))
        ShowErrorBox(text);
}

int DrawDib(CDisplay& display, int slot, int x, int y, const DibImage& image)
{
    SDL_Surface* surface = display.Slot(slot);
    if (!surface || !image.pixels)
        return CDisplay::kRefused;
    SDL_Rect at{x, y, 0, 0};
    return SDL_BlitSurface(image.pixels.get(), nullptr, surface, &at) == 0 ? CDisplay::kOk : CDisplay::kRefused;
}

bool CDisplay::FirstPictureReport(const std::string& text)
{
    return m_reportedPictures.insert(text).second;
}

bool CDisplay::LoadBitmap(int slot, const std::string& path)
{
    if (!m_created || slot < 0 || slot >= SlotCount())
        return false;
    const int64_t room = SlotRoom(slot);
    const std::string failed = std::string(kSurfaceInitFailed) + path;
    std::string why;
    std::optional<DibImage> image = ReadDibFile(path, room, &why);
    if (!image) {
        // A missing file says nothing and leaves the slot; so does a file the game cannot read,
        // with the reason.
        if (!why.empty())
            ReportPictureFailure(*this, failed, why);
        return false;
    }
    ReleaseSlot(slot);
    if (image->pixels && AdoptSlotSurface(slot, image->pixels.get(), kColourKey)) {
        image->pixels.release();  // the slot owns it now
        SetHeader(slot, image->header);
        return true;
    }
    if (!CreateSlotSurface(slot, image->Width(), image->Height(), kColourKey)) {
        ReportPictureFailure(*this, failed, SurfaceSizeFault(image->header, room));
        return false;
    }
    DrawDib(*this, slot, 0, 0, *image);
    SetHeader(slot, image->header);
    return true;
}
