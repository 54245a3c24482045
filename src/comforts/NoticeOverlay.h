#pragma once
#include <cstdint>
#include <string>

#include "gfx/Rect.h"
#include "overlay/Overlay.h"

class CDisplay;
class GameClock;

// A one-line notice at the top of the screen ("Quick save written") that goes away by itself
// after a moment. It takes no input and does not hold the game: a key that only answers with a
// notice must not stop anything. Given the game's mode, it speaks only over the screen it was
// raised on (it closes when the mode changes), and in the command turn it sits under the
// calendar instead of over it.
class NoticeOverlay final : public Overlay {
public:
    static constexpr uint32_t kShownMs = 2000;

    NoticeOverlay(const CDisplay& display, GameClock& clock, std::string text, const int* mode = nullptr);

    bool IsOpen() const override { return m_open; }
    bool IsModal() const override { return false; }
    bool OnTick() override;
    void Draw(SDL_Surface* frame) override;

private:
    const CDisplay& m_display;
    GameClock& m_clock;
    std::string m_text;
    const int* m_mode;
    int m_shownIn;
    uint32_t m_shownAt;
    bool m_open = true;
};
