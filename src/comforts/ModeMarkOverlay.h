#pragma once
#include <string>

#include "overlay/Overlay.h"

class CDisplay;

// A small framed word at the right, under the ruler's name plate ("AUTO", "SKIP") while such a mode is on. It
// takes no input and does not hold the game.
class ModeMarkOverlay final : public Overlay {
public:
    explicit ModeMarkOverlay(const CDisplay& display) : m_display(display) {}

    bool IsOpen() const override { return m_open; }
    bool IsModal() const override { return false; }
    void Draw(SDL_Surface* frame) override;

    void SetText(const std::string& text) { m_text = text; }
    void Close() { m_open = false; }

private:
    const CDisplay& m_display;
    std::string m_text;
    bool m_open = true;
};
