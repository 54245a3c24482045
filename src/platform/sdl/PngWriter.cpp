/*
 * Encodes pictures as PNG in memory through SDL_image and writes them to disk. EncodePng builds an
 * SDL_RWops whose callbacks append to the caller's vector. The pixel overload wraps a raw frame in
 * a surface for it, and WritePng hands the bytes to the atomic file writer.
 */
#include "platform/sdl/PngWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include "data/AtomicFile.h"

namespace {

// An SDL_RWops that appends what the encoder writes to a byte vector.
struct MemorySink {
    static size_t Write(SDL_RWops* rw, const void* data, size_t size, size_t count)
    {
        auto* out = static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1);
        const auto* bytes = static_cast<const uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size * count);
        // Returning the full count tells the encoder that every item was written; the vector grows
        // rather than failing.
        return count;
    }
    static Sint64 Size(SDL_RWops* rw) { return Sint64(static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1)->size()); }
    // The encoder only appends; a seek answers where the end is.
    static Sint64 Seek(SDL_RWops* rw, Sint64, int) { return Size(rw); }
    static size_t Read(SDL_RWops*, void*, size_t, size_t) { return 0; }
    static int Close(SDL_RWops* rw)
    {
        SDL_FreeRW(rw);
        return 0;
    }
};

} // namespace

bool EncodePng(SDL_Surface* surface, std::vector<uint8_t>& png, std::string& why)
{
    png.clear();
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        why = SDL_GetError();
        return false;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &png;
    rw->size = MemorySink::Size;
    rw->seek = MemorySink::Seek;
    rw->read = MemorySink::Read;
    rw->write = MemorySink::Write;
    rw->close = MemorySink::Close;
    // The 1 hands `rw` to SDL_image to close when done, which calls MemorySink::Close to free it,
    // so it is not freed here.
    if (IMG_SavePNG_RW(surface, rw, 1) != 0) {
        why = std::string("the picture cannot be encoded (") + IMG_GetError() + ")";
        // Bytes appended before the failure are dropped, so a false return leaves no partial
        // picture in `png`.
        png.clear();
        return false;
    }
    return true;
}

bool EncodePng(const uint32_t* pixels, int width, int height, std::vector<uint8_t>& png, std::string& why)
{
    // The surface borrows the caller's pixels without copying them, with a pitch of four bytes per
    // pixel; SDL_FreeSurface below leaves the pixels to the caller.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGB888);
    if (!surface) {
        why = std::string("the picture cannot be encoded (") + SDL_GetError() + ")";
        return false;
    }
    const bool ok = EncodePng(surface, png, why);
    SDL_FreeSurface(surface);
    return ok;
}

bool WritePng(const std::filesystem::path& path, const uint32_t* pixels, int width, int height, std::string* why)
{
    std::vector<uint8_t> png;
    std::string problem;
    // The file is written only when encoding succeeded; the reason from either step lands in
    // `problem`.
    const bool ok = EncodePng(pixels, width, height, png, problem) &&
                    WriteFileAtomically(path, png.data(), png.size(), &problem);
    if (!ok && why)
        *why = problem;
    return ok;
}
