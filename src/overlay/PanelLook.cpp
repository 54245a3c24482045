#include "overlay/PanelLook.h"

#include <SDL_surface.h>

#include <filesystem>
#include <mutex>
#include <optional>

#include "gfx/Display.h"
#include "gfx/TextDrawing.h"
#include "gfx/WindowFrame.h"
#include "platform/FileLookup.h"

namespace {

// The frame sheet read for our boxes while the game has not yet loaded it into its slot (the
// title's lists are pictures, so a fresh start has none): read again only when the file that
// the game folder gives changed.
SDL_Surface* OwnFrameSheet()
{
    static std::mutex lock;
    static SurfacePtr sheet;
    static std::optional<std::filesystem::path> readPath;
    static std::filesystem::file_time_type readTime;
    std::lock_guard<std::mutex> guard(lock);
    const std::optional<std::filesystem::path> path = GameFiles().Resolve(kFrameSheetPath);
    std::error_code ec;
    const auto time = path ? std::filesystem::last_write_time(*path, ec) : std::filesystem::file_time_type();
    if (path != readPath || time != readTime) {
        sheet = path ? ReadFrameSheetPicture() : nullptr;
        readPath = path;
        readTime = time;
    }
    return sheet.get();
}

} // namespace

void DrawPanelBox(SDL_Surface* frame, const CDisplay& display, const Rect& content)
{
    SDL_Surface* sheet = display.IsSlotLoaded(kFrameSheetSlot) ? display.Slot(kFrameSheetSlot) : OwnFrameSheet();
    // Without the sheet the box is plain white, as a framed list is then.
    const int t = sheet && sheet->w >= 3 ? sheet->w / 3 : kPanelTile;
    DrawFramedBox(frame, sheet, t, content.left, content.top, content.Width(), content.Height());
}

void DrawPanelText(SDL_Surface* frame, const Rect& rect, std::string_view text, ColorRef colour, int size,
                   unsigned format)
{
    DrawTextOnSurface(frame, rect, text, size, colour, true, format);
}

void DrawLayerText(SDL_Surface* frame, const Rect& rect, std::string_view utf8, ColorRef colour, int size,
                   unsigned format)
{
    DrawUtf8Text(frame, rect, utf8, size, colour, true, format);
}
