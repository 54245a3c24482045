#include "comforts/ModeMarkOverlay.h"

#include "gfx/TextDrawing.h"
#include "overlay/PanelLook.h"

void ModeMarkOverlay::Draw(SDL_Surface* frame)
{
    // Under the ruler's name plate (560-739, 10-89) with its frame inside the screen.
    const Rect box{704, 120, 776, 140};
    DrawPanelBox(frame, m_display, box);
    DrawLayerText(frame, box, m_text, kPanelTextColour, 16, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
}
