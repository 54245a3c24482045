#pragma once
#include <string>

#include "gfx/BitmapLoader.h"

class CDisplay;
class CMenuPanel;

// Panel pictures. A bitmap panel's picture is a bitmap file loaded into its slot; a framed
// list's picture is built at run time: a white box surrounded by a frame of tiles from the
// sheet "BMP\FLM.BMP" (3 x 3 tiles of tileSize pixels, kept in slot 3; the centre tile is not
// used).

inline constexpr int kFrameSheetSlot = 3;
inline constexpr const char* kFrameSheetPath = "BMP\\FLM.BMP";

// Loads a panel's bitmap into `slot` and gives the panel the bitmap's size. A missing file
// changes nothing but the panel's slot; a surface that cannot be made is reported in a box.
void ReadWindowBitmap(CMenuPanel& panel, int slot, const std::string& path);

// Loads the frame sheet into slot 3 unless that has already succeeded.
void LoadFrameSheet(CDisplay& display);

// Builds the framed picture for a content of w x h into `slot`: ceil(w/t) + 2 by ceil(h/t) + 2
// tiles. The panel's width and height become w and h rounded up to whole tiles. False (panel
// unchanged) when the surface cannot be made or the panel has no tiles.
bool BuildFrame(CMenuPanel& panel, int slot, int w, int h);

// Puts the panel's picture on the back buffer so that its content starts at (px, py). The
// source rectangle stops one pixel short of the picture's right and bottom edges, as the game
// always drew it.
void BlitWindow(CMenuPanel& panel, int px, int py);


// The frame sheet read on its own, its blue key transparent, for drawing outside the display's
// slots (our messages over the frame). Null when the file is missing or unreadable.
SurfacePtr ReadFrameSheetPicture();

// Draws onto any surface the framed white box BuildFrame and BlitWindow show for a content of
// w x h at (px, py), with tiles of t pixels from `sheet` (ReadFrameSheetPicture); without a
// sheet the box is plain white, as a framed list is when the sheet is missing.
void DrawFramedBox(SDL_Surface* target, SDL_Surface* sheet, int t, int px, int py, int w, int h);
