#pragma once
#include <cstdint>

#include "modes/ModeHandler.h"

// Seconds the staff roll's current wait lasts; 0 lets the next tick continue at once.
extern int g_waitSeconds;

// Mode StaffRoll: the staff script as centred lines of white text over pictures, paced by
// timed waits on the game clock; any click ends it.
class StaffRollMode final : public ModeHandler {
public:
    using ModeHandler::ModeHandler;
    bool Handle(int x, int y, int event) override;

    // Text lines of one run of the roll start here and are this far apart.
    static constexpr int kFirstLineY = 250;
    static constexpr int kLineStep = 35;

private:
    void Restart();
    bool RunRoll();
    bool ContinueRoll();
    bool WaitIsOver();
    void ShowCanvas();

    uint32_t m_waitStart = 0;  // game clock milliseconds when the current wait began
    bool m_waitingForSound = false;  // the run stopped at a sound and goes on after it
    int m_lineY = kFirstLineY;       // where the run's next text line goes
};
