#pragma once
#include "gfx/Colour.h"

class CDisplay;

// Draws the closed outline through the corners (left, top), (right, top), (right, bottom),
// (left, bottom) on the back buffer with a solid pen `penWidth` pixels wide, centred on the
// path like a wide GDI pen. The battle marks its target squares with it.
void DrawPenRectangleOnBack(CDisplay& display, int left, int top, int right, int bottom,
                            ColorRef colour, int penWidth);
