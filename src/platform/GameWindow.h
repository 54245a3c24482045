#pragma once
#include <cstdint>

// What the game needs from its window: show a finished frame, one timer, and ending the dialog.
// Implemented by the SDL window for players and by the headless driver for tests and replays.
class GameWindow {
public:
    virtual ~GameWindow() = default;

    // Shows a 32-bit XRGB frame. May be called from the worker thread; the pixels are copied
    // before the call returns.
    virtual void PresentFrame(const uint32_t* pixels, int width, int height, int pitchBytes) = 0;

    // One window timer per id; delivered as the window's timer message until killed.
    virtual void SetTimer(int id, uint32_t periodMs) = 0;
    virtual void KillTimer(int id) = 0;

    // Ends the modal dialog; the window then runs its shutdown.
    virtual void EndDialog(int result) = 0;
};
