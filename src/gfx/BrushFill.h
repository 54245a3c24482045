#pragma once
#include "gfx/Colour.h"
#include "gfx/Rect.h"

class CDisplay;

// Fills rect of a slot's surface with a solid colour (right and bottom exclusive, clipped to
// the surface). The battle paints its gauges and health bars this way. False when the slot
// holds no surface.
bool FillSlotRect(CDisplay& display, int slot, const Rect& rect, ColorRef colour);
