#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>

#include "app/GameDlg.h"
#include "app/HeadlessDriver.h"
#include "platform/GameClock.h"
#include "platform/GameWindow.h"
#include "platform/SoundPlayer.h"
#include "platform/WindowMessages.h"
#include "platform/headless/HeadlessWindow.h"

class SdlWindow;

// The game's window in a recorded session: timers run on the virtual clock (as in a replay),
// and every frame goes both to the player's screen and to a kept copy.
class MirrorWindow final : public GameWindow {
public:
    MirrorWindow(VirtualClock& clock, GameWindow& screen) : m_kept(clock), m_screen(screen) {}

    void PresentFrame(const uint32_t* pixels, int width, int height, int pitchBytes) override;
    void SetTimer(int id, uint32_t periodMs) override { m_kept.SetTimer(id, periodMs); }
    void KillTimer(int id) override { m_kept.KillTimer(id); }
    void EndDialog(int result) override;

    HeadlessWindow& Kept() { return m_kept; }
    const HeadlessWindow& Kept() const { return m_kept; }

private:
    HeadlessWindow m_kept;
    GameWindow& m_screen;
};

struct RecordingOptions {
    int tickRateHz = 60;
    std::string dataFileName = "Corvan.DAT";
    std::string gameFolder;  // written into the file as a comment, for whoever replays it
};

// A windowed session that is its own replay: the player's window delivers the messages, each
// one is written as an input line and played through the headless driver on a virtual clock,
// with the worker's passes ("tick") and the real time between them ("wait") written and
// played the same way. Feeding the written file to a headless run therefore repeats every
// step the game took, frame for frame. Everything runs on the window's thread.
class SessionRecorder final : public WindowMessages {
public:
    SessionRecorder(SdlWindow& screen, GameClock& realClock, MusicDevice& music, SoundPlayer& sounds,
                    std::ostream& out, const RecordingOptions& options);

    // Runs the session until the window closes; the result of SdlWindow::RunModal.
    int Run();

    const HeadlessWindow& Frames() const { return m_window.Kept(); }
    CGameDlg& Game() { return m_dlg; }
    int Status() const { return m_status; }

    bool OnCreate() override;
    void OnPaint() override;
    void OnMove(int x, int y) override;
    void OnLButtonDown(int x, int y) override;
    void OnRButtonDown(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnKeyDown(int key) override;
    void OnKeyUp(int key) override;
    void OnTimer(int id) override;
    void OnClose() override;
    void OnDestroy() override;
    void OnMusicNotify(int code) override;
    void OnMouseWheel(int steps) override;

    // The screen's own timer that paces the worker passes; the game's timers are virtual.
    static constexpr int kPaceTimer = 0x7001;

private:
    // Writes and plays the passes and waits that real time has brought since the last call;
    // with toNow the game's clock is then brought up to the present as well.
    void CatchUp(bool toNow = true);
    void WaitUntil(uint32_t elapsedMs);
    void Emit(const std::string& line);
    uint32_t RealElapsed();

    SdlWindow& m_screen;
    GameClock& m_realClock;
    std::ostream& m_out;
    RecordingOptions m_options;
    VirtualClock m_clock;
    MirrorWindow m_window;
    CGameDlg m_dlg;
    HeadlessDriver m_driver;
    uint32_t m_realStart = 0;
    // The worker's schedule in real milliseconds since the start, as AudioWorker keeps it.
    uint32_t m_scheduleStart = 0;
    uint64_t m_scheduledPasses = 0;
    bool m_over = false;
    int m_status = 0;
};
