#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/GameWindow.h"
#include "platform/WindowMessages.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;
class SdlSubsystem;
class SdlGamepads;

struct SdlWindowOptions {
    int scale = 0;  // 0: the largest whole factor that fits the desktop
    bool fullscreen = false;
    bool smooth = false;
};

// The players' window: an SDL window titled "Corvan" showing the whole back buffer scaled by a
// whole factor (letterboxed in full screen), turning SDL's events into the game's messages.
// Only the thread that runs RunModal talks to SDL's video and events; PresentFrame, the timers,
// EndDialog and PostMusicNotify may be called from any thread.
class SdlWindow final : public GameWindow {
public:
    SdlWindow(int width, int height, const SdlWindowOptions& options);
    ~SdlWindow() override;

    // Creates the window, delivers OnCreate, then runs the message loop until the dialog ends;
    // OnDestroy is delivered last. Returns the dialog's result, or -1 when the window could
    // not be made or OnCreate refused it.
    int RunModal(WindowMessages& messages);

    // RunModal in steps, for a loop that someone else drives (the browser's frame callback):
    // Open creates the window and delivers OnCreate (false as RunModal's -1); each Step handles
    // the events that came, the due timers and the music notifications and presents a changed
    // frame, false once the dialog has ended; Close delivers OnDestroy and gives the result.
    bool Open(WindowMessages& messages);
    bool Step(WindowMessages& messages);
    int Close(WindowMessages& messages);
    // Milliseconds until the next timer is due (or the gamepad pointer moves again).
    uint32_t MillisecondsToNextEvent();
    // Events handled and frames shown so far: a loop that paces itself can slow down while
    // this stands still.
    uint64_t ActivityCount() const { return m_activity; }

    void TakeScreenshot();  // F12: the last frame as the game drew it, unscaled

    void PresentFrame(const uint32_t* pixels, int width, int height, int pitchBytes) override;
    void SetTimer(int id, uint32_t periodMs) override;
    void KillTimer(int id) override;
    void EndDialog(int result) override;

    // Hands a music end-of-play notification to the window thread.
    void PostMusicNotify(int code);

private:
    struct TimerState {
        uint32_t period;
        uint32_t due;
    };

    bool CreateWindowAndRenderer();
    void DestroyWindowAndRenderer();
    bool CopyChangedRows(const uint32_t* pixels, int width, int height, int pitchBytes);
    void RenderPendingFrame();
    void ToggleFullscreen();
    void EnterFullscreen();
    void DispatchEvent(const SDL_Event& e, WindowMessages& messages);
    void ShowPointerAt(int x, int y);  // the system cursor follows a gamepad's pointer
    int DefaultScale() const;
    uint32_t MillisecondsToNextTimer();
    void FireDueTimers(WindowMessages& messages);
    void Wake();

    int m_width;
    int m_height;
    SdlWindowOptions m_options;
    std::unique_ptr<SdlSubsystem> m_video;
    std::unique_ptr<SdlGamepads> m_pads;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    uint32_t m_wakeEvent = 0;
    // Where the window stood before full screen, for F11's way back.
    int m_windowedWidth = 0;
    int m_windowedHeight = 0;
    int m_windowedX = 0;
    int m_windowedY = 0;

    std::mutex m_lock;  // guards everything below
    std::vector<uint32_t> m_frame;
    bool m_framePending = true;  // the first pass of the loop shows the window's first frame
    int m_changedTop = 0;        // rows of m_frame not yet uploaded: [top, bottom)
    int m_changedBottom = 0;
    std::map<int, TimerState> m_timers;
    bool m_ended = false;
    uint64_t m_activity = 0;  // window thread only
    int m_result = 0;
    std::vector<int> m_notifications;
};
