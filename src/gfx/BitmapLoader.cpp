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
constexpr uint32_t kBiAlphaBitfields = 6;

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

struct FileLayout {
    BitmapHeader header;
    uint32_t pixelOffset = 0;  // from the file header; 0 means "right after the colour table"
};

// Where a refusal goes: the caller's text when it asked for one, else one stderr line.
struct Refusal {
    std::string_view name;
    std::string* why;

    void Say(const std::string& reason) const
    {
        if (why)
            *why = reason;
        else
            std::fprintf(stderr, "corvan: %.*s: not a usable bitmap (%s)\n", int(name.size()), name.data(),
                         reason.c_str());
    }
    // A fault the picture is still shown with.
    void Note(const std::string& fault) const
    {
        if (why)
            *why = fault;
        else
            std::fprintf(stderr, "corvan: %.*s: %s\n", int(name.size()), name.data(), fault.c_str());
    }
};

// Reads the file and info headers. The original loader trusted their size fields blindly; here
// they only decide whether the file is worth handing to the decoder.
std::optional<FileLayout> ReadLayout(SDL_RWops* rw, const char** why)
{
    uint8_t bytes[kFileHeaderSize + kInfoHeaderSize] = {};
    const size_t got = SDL_RWread(rw, bytes, 1, sizeof bytes);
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
    if (h.size < kInfoHeaderSize || got < sizeof bytes) {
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
    return layout;
}

bool SizeFitsSurface(const BitmapHeader& h)
{
    return h.width > 0 && h.height > 0 && h.width <= CDisplay::kMaxSurfaceSide &&
           h.height <= CDisplay::kMaxSurfaceSide;
}

// Uncompressed rows must all be in the file. Checked before decoding so that a file whose
// header promises a large picture costs no memory, and so that a short file is refused instead
// of drawn with black rows.
bool RowsPresent(const FileLayout& layout, int64_t fileSize)
{
    const BitmapHeader& h = layout.header;
    if (h.compression != kBiRgb && h.compression != kBiBitfields && h.compression != kBiAlphaBitfields)
        return true;
    const int64_t rowBytes = (int64_t(h.width) * h.bitCount + 31) / 32 * 4;
    const int64_t start = layout.pixelOffset ? layout.pixelOffset : kFileHeaderSize + int64_t(h.size);
    return start + rowBytes * h.height <= fileSize;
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

SDL_Surface* DecodePixels(SDL_RWops* rw, const FileLayout& layout, Sint64 fileSize, const Refusal& refusal)
{
    if (IsRle(layout.header))
        return DecodeRle(rw, layout, fileSize, refusal);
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

std::string LargePictureText(const BitmapHeader& h)
{
    return "its header claims " + SizeText(h) + " pixels, " +
           std::to_string(CDisplay::SurfaceBytes(h.width, h.height) >> 20) + " MiB decoded, more than a quarter of the " +
           std::to_string(CDisplay::kMaxSlotBytes >> 20) + " MiB all pictures together may take";
}

enum class DecodeMode { Pixels, CheckOnly };

// In CheckOnly mode the picture is decoded only as far as needed to find a fault, and the image
// comes back without pixels.
std::optional<DibImage> DecodeDib(SDL_RWops* rw, int64_t room, const Refusal& refusal,
                                  DecodeMode mode = DecodeMode::Pixels)
{
    const Sint64 fileSize = SDL_RWsize(rw);
    const char* why = "";
    std::optional<FileLayout> layout = ReadLayout(rw, &why);
    if (!layout) {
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

// The surface-failure message of the loaders, naming the file.
std::string SurfaceFailedText(const char* text, std::string_view gamePath)
{
    return EngineText(text) + std::string(gamePath);
}

}  // namespace

void SurfaceDeleter::operator()(SDL_Surface* surface) const
{
    SDL_FreeSurface(surface);
}

namespace {

std::optional<DibImage> ReadDibPath(const std::filesystem::path& path, std::string_view name, int64_t room,
                                    std::string* why, DecodeMode mode = DecodeMode::Pixels)
{
    FileReadResult opened;
    std::FILE* file = OpenRegularFile(path, opened);
    if (!file) {
        if (why)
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
    std::optional<DibImage> image = DecodeDib(rw, room, Refusal{name, why}, mode);
    SDL_RWclose(rw);
    return image;
}

}  // namespace

std::optional<DibImage> ReadDibFile(std::string_view gamePath, int64_t room)
{
    auto path = GameFiles().Resolve(gamePath);
    if (!path)
        return std::nullopt;
    return ReadDibPath(*path, gamePath, room, nullptr);
}

std::optional<DibImage> ReadDibMemory(const void* data, size_t size, std::string_view name)
{
    if (size > size_t(INT32_MAX))
        return std::nullopt;
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw)
        return std::nullopt;
    std::optional<DibImage> image = DecodeDib(rw, CDisplay::kMaxSlotBytes, Refusal{name, nullptr});
    SDL_RWclose(rw);
    return image;
}

std::optional<PictureProblem> PictureFault(const std::filesystem::path& path)
{
    std::string why;
    std::optional<DibImage> image = ReadDibPath(path, "", CDisplay::kMaxSlotBytes, &why, DecodeMode::CheckOnly);
    if (!image || !why.empty())
        return PictureProblem{why.empty() ? "cannot be read" : why};
    const BitmapHeader& h = image->header;
    const std::string size = SizeText(h);
    if (h.width <= 0 || h.height <= 0)
        return PictureProblem{"its header gives the size " + size + ", which no picture has"};
    if (!SizeFitsSurface(h))
        return PictureProblem{"its header claims " + size + " pixels, more than " +
                              std::to_string(CDisplay::kMaxSurfaceSide) + " on a side"};
    const int64_t bytes = CDisplay::SurfaceBytes(h.width, h.height);
    if (bytes > CDisplay::kMaxSlotBytes)
        return PictureProblem{"its header claims " + size + " pixels, more than all pictures together may take decoded (" +
                              std::to_string(CDisplay::kMaxSlotBytes >> 20) + " MiB)"};
    if (bytes > kLargePictureBytes)
        return PictureProblem{LargePictureText(h), true};
    return std::nullopt;
}

int DrawDib(CDisplay& display, int slot, int x, int y, const DibImage& image)
{
    SDL_Surface* surface = display.Slot(slot);
    if (!surface || !image.pixels)
        return CDisplay::kRefused;
    SDL_Rect at{x, y, 0, 0};
    return SDL_BlitSurface(image.pixels.get(), nullptr, surface, &at) == 0 ? CDisplay::kOk : CDisplay::kRefused;
}

bool CDisplay::LoadBitmap(int slot, const std::string& path)
{
    if (!m_created || slot < 0 || slot >= SlotCount())
        return false;
    std::optional<DibImage> image = ReadDibFile(path, SlotRoom(slot));
    if (!image)
        return false;
    ReleaseSlot(slot);
    if (image->pixels && AdoptSlotSurface(slot, image->pixels.get(), kColourKey)) {
        image->pixels.release();  // the slot owns it now
        SetHeader(slot, image->header);
        return true;
    }
    if (!CreateSlotSurface(slot, image->Width(), image->Height(), kColourKey)) {
        ShowErrorBox(SurfaceFailedText(kSurfaceInitFailed, path));
        return false;
    }
    DrawDib(*this, slot, 0, 0, *image);
    SetHeader(slot, image->header);
    return true;
}
