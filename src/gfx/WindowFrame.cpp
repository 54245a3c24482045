/*
 * Builds a window frame's picture in a display slot from a sheet of three by three tiles, and
 * blits such pictures onto the back buffer. BuildFrame loads the sheet into kFrameSheetSlot unless
 * it is already there, fills the slot white at the content size rounded up to whole tiles plus a
 * one-tile border, then copies edge and corner tiles onto it. DrawFramedBox draws the same frame
 * straight onto a surface. ReadWindowBitmap fills a slot from a bitmap file instead. BlitWindow
 * draws a slot with its top-left one tile above and left of the given point.
 */
#include "gfx/WindowFrame.h"

#include <SDL_surface.h>

#include "gfx/BitmapLoader.h"
#include "gfx/Display.h"
#include "gfx/MenuPanel.h"
#include "platform/EngineTexts.h"

namespace {

// Set once the sheet has been drawn into slot 3; a failed load leaves it false so the next
// frame build tries again.
bool g_frameSheetLoaded = false;

// Rounds up to whole tiles: size 50 with t 16 gives 4. Zero or less gives none, which leaves a
// frame of corners only.
int TilesFor(int size, int t)
{
    return size <= 0 ? 0 : (size + t - 1) / t;
}

void CopyTile(CDisplay& display, int slot, int t, int tileCol, int tileRow, int destX, int destY)
{
    // Tile (tileCol, tileRow) of the sheet, t pixels square, copied from kFrameSheetSlot into
    // `slot` at destX, destY.
    const Rect tile{tileCol * t, tileRow * t, tileCol * t + t, tileRow * t + t};
    display.BlitKeyed(destX, destY, tile, slot, kFrameSheetSlot);
}

}  // namespace

SurfacePtr ReadFrameSheetPicture()
{
    auto dib = ReadDibFile(kFrameSheetPath);
    if (!dib || !dib->pixels)
        return nullptr;
    // Pixels of kColourKey become transparent when SDL blits this picture.
    SDL_SetColorKey(dib->pixels.get(), SDL_TRUE, PixelOf(kColourKey));
    return std::move(dib->pixels);
}

void DrawFramedBox(SDL_Surface* target, SDL_Surface* sheet, int t, int px, int py, int w, int h)
{
    if (!target || t <= 0)
        return;
    // With w 50 and t 16 there are 4 + 2 = 6 columns, so the box starts 16 left of px and is 95
    // pixels wide.
    const int cols = TilesFor(w, t) + 2;
    const int rows = TilesFor(h, t) + 2;
    // The picture stops one pixel short of its right and bottom edges, as BlitWindow shows it.
    SDL_Rect box{px - t, py - t, cols * t - 1, rows * t - 1};
    SDL_Rect oldClip;
    SDL_GetClipRect(target, &oldClip);
    SDL_Rect clip;
    // A box wholly outside the current clip draws nothing. Otherwise drawing is clipped to both,
    // and the old clip is restored at the end.
    if (!SDL_IntersectRect(&box, &oldClip, &clip))
        return;
    SDL_SetClipRect(target, &clip);
    SDL_FillRect(target, &box, PixelOf(0xFFFFFF));
    auto tile = [&](int tileCol, int tileRow, int col, int row) {
        SDL_Rect from{tileCol * t, tileRow * t, t, t};
        SDL_Rect to{box.x + col * t, box.y + row * t, t, t};
        SDL_BlitSurface(sheet, &from, target, &to);
    };
    // A missing sheet, or one under three tiles each way, leaves only the white box.
    if (sheet && sheet->w >= 3 * t && sheet->h >= 3 * t) {
        // Left and right edges come from the sheet's middle row, top and bottom edges from its
        // middle column, and the corners from its four corner tiles.
        for (int i = 1; i <= rows - 2; ++i) {
            tile(0, 1, 0, i);
            tile(2, 1, cols - 1, i);
        }
        for (int i = 1; i <= cols - 2; ++i) {
            tile(1, 0, i, 0);
            tile(1, 2, i, rows - 1);
        }
        tile(0, 0, 0, 0);
        tile(2, 0, cols - 1, 0);
        tile(0, 2, 0, rows - 1);
        tile(2, 2, cols - 1, rows - 1);
    }
    SDL_SetClipRect(target, &oldClip);
}

void ReadWindowBitmap(CMenuPanel& panel, int slot, const std::string& path)
{
    // The slot is recorded even when the display is missing or loading fails.
    panel.slot = slot;
    if (!panel.display)
        return;
    CDisplay& display = *panel.display;
    const std::string failed = EngineText("サーフェスの初期化に失敗しました。ReadWnd:{1}", {path});
    const int64_t room = display.SlotRoom(slot);
    std::string why;
    auto dib = ReadDibFile(path, room, &why);
    // A read failure that gives no reason is not reported.
    if (!dib) {
        if (!why.empty())
            ReportPictureFailure(display, failed, why);
        return;
    }
    const BitmapHeader& header = dib->header;
    if (!display.CreateSlotSurface(slot, header.width, header.height, kColourKey)) {
        ReportPictureFailure(display, failed, SurfaceSizeFault(header, room));
        return;
    }
    DrawDib(display, slot, 0, 0, *dib);
    display.SetHeader(slot, header);
    // The header's sizes are read as 16-bit values, as the game stored them.
    panel.width = static_cast<int16_t>(header.width);
    panel.height = static_cast<int16_t>(header.height);
}

void LoadFrameSheet(CDisplay& display)
{
    // The sheet also counts as missing when slot 3 lost its surface (another display, a test).
    if (g_frameSheetLoaded && display.IsSlotLoaded(kFrameSheetSlot))
        return;
    const std::string failed = EngineText("サーフェスの初期化に失敗しました。(ReadFlm){1}", {kFrameSheetPath});
    const int64_t room = display.SlotRoom(kFrameSheetSlot);
    std::string why;
    auto dib = ReadDibFile(kFrameSheetPath, room, &why);
    if (!dib) {
        if (!why.empty())
            ReportPictureFailure(display, failed, why);
        return;
    }
    const BitmapHeader& header = dib->header;
    if (!display.CreateSlotSurface(kFrameSheetSlot, header.width, header.height, kColourKey)) {
        ReportPictureFailure(display, failed, SurfaceSizeFault(header, room));
        return;
    }
    DrawDib(display, kFrameSheetSlot, 0, 0, *dib);
    display.SetHeader(kFrameSheetSlot, header);
    g_frameSheetLoaded = true;
}

bool BuildFrame(CMenuPanel& panel, int slot, int w, int h)
{
    const int t = panel.tileSize;
    // Without tiles there is no frame to build (the game divided by zero here).
    if (t <= 0 || !panel.display)
        return false;
    CDisplay& display = *panel.display;
    const int cols = TilesFor(w, t) + 2;
    const int rows = TilesFor(h, t) + 2;
    // The surface is the content rounded up to whole tiles plus one tile on each side. With w 50,
    // h 20 and t 16 it is 96 by 64, and panel.width and panel.height become 64 by 32.
    if (!display.CreateSlotSurface(slot, cols * t, rows * t, panel.colourKey))
        return false;
    panel.slot = slot;
    panel.width = (cols - 2) * t;
    panel.height = (rows - 2) * t;

    // The sheet must be in its slot before the tile copies below take from it.
    LoadFrameSheet(display);
    display.FillSlot(slot, 0xFFFFFF);
    for (int i = 1; i <= rows - 2; ++i) {
        CopyTile(display, slot, t, 0, 1, 0, i * t);
        CopyTile(display, slot, t, 2, 1, (cols - 1) * t, i * t);
    }
    for (int i = 1; i <= cols - 2; ++i) {
        CopyTile(display, slot, t, 1, 0, i * t, 0);
        CopyTile(display, slot, t, 1, 2, i * t, (rows - 1) * t);
    }
    CopyTile(display, slot, t, 0, 0, 0, 0);
    CopyTile(display, slot, t, 2, 0, (cols - 1) * t, 0);
    CopyTile(display, slot, t, 0, 2, 0, (rows - 1) * t);
    CopyTile(display, slot, t, 2, 2, (cols - 1) * t, (rows - 1) * t);
    return true;
}

void BlitWindow(CMenuPanel& panel, int px, int py)
{
    if (!panel.display)
        return;
    const int t = panel.tileSize;
    // With width 64 and t 16 the source's right edge is 95. Starting one tile up and left makes
    // px, py the content's top-left corner.
    const Rect source{0, 0, panel.width + 2 * t - 1, panel.height + 2 * t - 1};
    panel.display->BlitKeyedToBack(px - t, py - t, source, panel.slot);
}
