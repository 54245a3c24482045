#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "gfx/Display.h"

struct SDL_Surface;

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A bitmap file read into memory: the 40-byte info header as the file states it (what a slot's
// header record keeps) and the picture in the display's pixel format. `pixels` is null when the
// header's size cannot be a slot surface (zero, negative or over CDisplay::kMaxSurfaceSide): the
// caller's CreateSlotSurface with that size then fails and reports it, as for any surface.
struct DibImage {
    BitmapHeader header;
    SurfacePtr pixels;

    int Width() const { return header.width; }
    int Height() const { return header.height; }
};

// Reads a game picture such as "BMP\\LOGO.BMP". Nothing when the file is missing (silently) or
// is no readable bitmap: the reason goes to `why` when given, else once on stderr with the file
// name. A picture that would take more than `room` bytes decoded is not decoded: it comes
// without pixels, like one too large for any surface (pass the display's SlotRoom for the slot
// it goes to). Top-down pictures come bottom-up like all others, with a positive height.
std::optional<DibImage> ReadDibFile(std::string_view gamePath, int64_t room = CDisplay::kMaxSlotBytes,
                                    std::string* why = nullptr);

// Why a picture of this size gets no slot surface ("8193 pixels wide, more than 8192"), with
// `room` bytes left for it; empty when it fits.
std::string SurfaceSizeFault(const BitmapHeader& header, int64_t room);

// Shows a loader's surface-failure message with the reason added, in the frame and on stderr,
// once per message for the display: a scene that loads the same broken picture again says
// nothing more.
void ReportPictureFailure(CDisplay& display, const std::string& message, const std::string& why);

// What is wrong with a picture file: why it would not show in the game (unreadable,
// undecodable, too large), or, with `shows` set, why it shows but costs the game dearly (a
// header claiming so many pixels that few other pictures fit beside it). Nothing when the
// picture is sound. Says nothing on stderr.
struct PictureProblem {
    std::string why;
    bool shows = false;
};
std::optional<PictureProblem> PictureFault(const std::filesystem::path& path);

// Pictures decoded to more than this take a large share of what all pictures together may take
// (CDisplay::kMaxSlotBytes); a damaged header claiming 8192 x 8192 in a 1 KB file is the usual
// cause. The game says so once per load, lint reports it.
inline constexpr int64_t kLargePictureBytes = CDisplay::kMaxSlotBytes / 4;

// The same for a file already in memory; `name` is only used in the stderr line.
std::optional<DibImage> ReadDibMemory(const void* data, size_t size, std::string_view name);

// Copies the picture into a slot with its top-left corner at (x, y), cut at the slot's edges.
// CDisplay::kOk, or kRefused for an empty slot or an image without pixels.
int DrawDib(CDisplay& display, int slot, int x, int y, const DibImage& image);

inline constexpr const char* kSurfaceInitFailed = "サーフェスの初期化に失敗しました。";

inline const BitmapHeader& DibHeader(const DibImage& image) { return image.header; }
