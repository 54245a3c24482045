#pragma once
#include "gfx/Rect.h"

class CDisplay;

// Flips the colour bits of every back-buffer pixel inside rect (clipped to the buffer), as the
// list panels mark their chosen rows. Inverting the same rectangle twice restores it.
void InvertRectOnBack(CDisplay& display, const Rect& rect);
