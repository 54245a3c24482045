#pragma once
#include <functional>
#include <string>

#include "gfx/Rect.h"
#include "overlay/Overlay.h"

class CDisplay;

// One line in a framed box over a window of the game, saying what the window asks. It takes no
// input and stays until its owner closes it, or, when it is given `wanted`, until that says
// no (the window may go while its owner is not asked, when a game is loaded, say).
class CaptionOverlay final : public Overlay {
public:
    // Centred over [left, right), its box's bottom edge `bottom`.
    CaptionOverlay(const CDisplay& display, std::string text, int left, int right, int bottom,
                   std::function<bool()> wanted = nullptr);

    bool IsOpen() const override { return m_open && (!m_wanted || m_wanted()); }
    bool IsModal() const override { return false; }
    void Draw(SDL_Surface* frame) override;
    void Close() { m_open = false; }
    const std::string& Text() const { return m_text; }

private:
    const CDisplay& m_display;
    std::string m_text;
    Rect m_box;
    std::function<bool()> m_wanted;
    bool m_open = true;
};
