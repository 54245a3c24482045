#pragma once
#include "modes/ModeContext.h"
#include "platform/GameClock.h"
#include "platform/headless/HeadlessMusicDevice.h"
#include "platform/headless/HeadlessSoundPlayer.h"
#include "support/CopyingWindow.h"

// The devices a benchmark context runs on; a base of its own so they exist before the
// ModeContext that refers to them.
struct BenchDevices {
    VirtualClock clock;
    HeadlessMusicDevice music{clock};
    HeadlessSoundPlayer sounds{clock};
    CopyingWindow window;
};

// A mode context for timing one mode: headless sound and music, a window that copies each
// frame, and a machine that ignores what the mode asks of it. The display is left to the
// benchmark to create.
class BenchModeContext : private BenchDevices, public ModeContext {
public:
    BenchModeContext() : ModeContext(music, sounds, clock) {}
    void PushMode(int) override {}
    void SetNextEvent(int) override {}
    void Present() override { m_display.PresentFrame(); }
    GameWindow& Window() override { return window; }
    GameClock& Clock() override { return clock; }
    void StartWorker() override {}
    void CloseGame() override {}
    CopyingWindow& Win() { return window; }
};
