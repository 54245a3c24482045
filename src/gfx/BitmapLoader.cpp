#include "gfx/BitmapLoader.h"

#include <SDL_pixels.h>
#include <SDL_rwops.h>
#include <SDL_surface.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/FileLookup.h"
#include "platform/MessageBox.h"

namespace {

constexpr int kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBiAlphaBitfields = 6;

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

struct FileLayout {
    BitmapHeader header;
    uint32_t pixelOffset = 0;  // from the file header; 0 means "right after the colour table"
};

void SayRefused(std::string_view name, const char* why)
{
    std::fprintf(stderr, "corvan: %.*s: not a usable bitmap (%s)\n", int(name.size()), name.data(), why);
}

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

std::optional<DibImage> DecodeDib(SDL_RWops* rw, std::string_view name)
{
    const Sint64 fileSize = SDL_RWsize(rw);
    const char* why = "";
    std::optional<FileLayout> layout = ReadLayout(rw, &why);
    if (!layout) {
        SayRefused(name, why);
        return std::nullopt;
    }
    DibImage image;
    image.header = layout->header;
    if (!SizeFitsSurface(image.header))
        return image;
    if (fileSize >= 0 && !RowsPresent(*layout, fileSize)) {
        SayRefused(name, "pixel rows missing");
        return std::nullopt;
    }
    SDL_RWseek(rw, 0, RW_SEEK_SET);
    SDL_Surface* decoded = SDL_LoadBMP_RW(rw, 0);
    if (!decoded) {
        SayRefused(name, SDL_GetError());
        return std::nullopt;
    }
    if (decoded->w != image.header.width || decoded->h != image.header.height) {
        SDL_FreeSurface(decoded);
        SayRefused(name, "size does not match its header");
        return std::nullopt;
    }
    image.pixels.reset(SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGB888, 0));
    SDL_FreeSurface(decoded);
    if (!image.pixels) {
        SayRefused(name, SDL_GetError());
        return std::nullopt;
    }
    return image;
}

}  // namespace

void SurfaceDeleter::operator()(SDL_Surface* surface) const
{
    SDL_FreeSurface(surface);
}

std::optional<DibImage> ReadDibFile(std::string_view gamePath)
{
    const std::string path = ResolveGameFile(gamePath);
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw)
        return std::nullopt;
    std::optional<DibImage> image = DecodeDib(rw, gamePath);
    SDL_RWclose(rw);
    return image;
}

std::optional<DibImage> ReadDibMemory(const void* data, size_t size, std::string_view name)
{
    if (size > size_t(INT32_MAX))
        return std::nullopt;
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw)
        return std::nullopt;
    std::optional<DibImage> image = DecodeDib(rw, name);
    SDL_RWclose(rw);
    return image;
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
    std::optional<DibImage> image = ReadDibFile(path);
    if (!image)
        return false;
    ReleaseSlot(slot);
    if (!CreateSlotSurface(slot, image->Width(), image->Height(), kColourKey)) {
        ShowErrorBox(kSurfaceInitFailed);
        return false;
    }
    DrawDib(*this, slot, 0, 0, *image);
    SetHeader(slot, image->header);
    return true;
}
