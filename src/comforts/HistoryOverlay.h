#pragma once
#include <deque>

#include "comforts/SceneLines.h"
#include "overlay/Overlay.h"

class CDisplay;

// The text history over the frame: the lines in a framed panel, newest at the bottom. The
// wheel, the arrow keys and PageUp/PageDown scroll; the wheel down past the newest line, a
// right click or Esc close it.
class HistoryOverlay final : public Overlay {
public:
    static constexpr int kRowsShown = 7;

    HistoryOverlay(const CDisplay& display, std::deque<SceneLine> lines);

    bool IsOpen() const override { return m_open; }
    bool OnCancel(int, int) override;
    bool OnKeyDown(int key) override;
    bool OnWheel(int steps) override;
    void Draw(SDL_Surface* frame) override;

    // The index one past the newest line shown.
    int Bottom() const { return m_bottom; }

private:
    void ScrollBy(int lines);
    int LowestBottom() const;

    const CDisplay& m_display;
    std::deque<SceneLine> m_lines;
    int m_bottom;
    bool m_open = true;
};
