#include "comforts/ModeMarkOverlay.h"

#include "gfx/TextDrawing.h"
#include "overlay/PanelLook.h"

void ModeMarkOverlay::Draw(SDL_Surface* frame)
{
    const Rect box{700, 14, 780, 34};
    DrawPanelBox(frame, m_display, box);
    DrawLayerText(frame, box, m_text, kPanelTextColour, 16, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
}
