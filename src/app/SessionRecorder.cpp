#include "app/SessionRecorder.h"

#include <algorithm>
#include <ostream>

#include "app/KeyNames.h"
#include "platform/sdl/SdlWindow.h"

void MirrorWindow::PresentFrame(const uint32_t* pixels, int width, int height, int pitchBytes)
{
    m_kept.PresentFrame(pixels, width, height, pitchBytes);
    m_screen.PresentFrame(pixels, width, height, pitchBytes);
}

void MirrorWindow::EndDialog(int result)
{
    m_kept.EndDialog(result);
    m_screen.EndDialog(result);
}

SessionRecorder::SessionRecorder(SdlWindow& screen, GameClock& realClock, MusicDevice& music, SoundPlayer& sounds,
                                 std::ostream& out, const RecordingOptions& options)
    : m_screen(screen), m_realClock(realClock), m_out(out), m_options(options), m_clock(realClock.Seconds()),
      m_window(m_clock, screen), m_dlg(m_window, m_clock, music, sounds, options.tickRateHz),
      m_driver(m_dlg, m_window.Kept(), m_clock, HeadlessRun{"recorded session", "", {}})
{
    m_dlg.m_dataFileName = options.dataFileName;
    m_dlg.UseManualWorker();
}

int SessionRecorder::Run()
{
    return m_screen.RunModal(*this);
}

uint32_t SessionRecorder::RealElapsed()
{
    return m_realClock.Milliseconds() - m_realStart;
}

void SessionRecorder::Emit(const std::string& line)
{
    if (m_over)
        return;
    // Flushed line by line: the session that ends in a crash is the one a bug report needs.
    m_out << line << '\n' << std::flush;
    if (!m_driver.Play(line)) {
        // The game ended (Esc, the title's exit, close): the screen follows.
        m_over = true;
        m_out.flush();
        m_screen.EndDialog(0);
    }
}

void SessionRecorder::WaitUntil(uint32_t elapsedMs)
{
    uint32_t gameElapsed = m_clock.Milliseconds() - VirtualClock::kStartMs;
    // A line played after a scene's sound lets the sound have its time first, which may have
    // put the game's clock ahead of real time; it waits for it.
    if (int32_t(elapsedMs - gameElapsed) > 0)
        Emit("wait " + std::to_string(elapsedMs - gameElapsed));
}

void SessionRecorder::CatchUp(bool toNow)
{
    const uint32_t now = RealElapsed();
    const uint64_t rate = uint64_t(m_options.tickRateHz);
    const uint32_t period = std::max<uint32_t>(uint32_t(1000 / rate), 1);
    while (!m_over) {
        uint32_t due = m_scheduleStart + uint32_t((m_scheduledPasses + 1) * 1000 / rate);
        int32_t late = int32_t(now - due);
        if (late < 0)
            break;
        if (late >= int32_t(period)) {
            // Passes missed behind a long step are not run back to back: one now, and a new
            // schedule from here, as the worker thread does.
            WaitUntil(now);
            Emit("tick");
            m_scheduleStart = now;
            m_scheduledPasses = 0;
            break;
        }
        WaitUntil(due);
        Emit("tick");
        ++m_scheduledPasses;
    }
    if (toNow)
        WaitUntil(now);
}

bool SessionRecorder::OnCreate()
{
    m_realStart = m_realClock.Milliseconds();
    std::string about = "# corvan session";
    if (!m_options.gameFolder.empty())
        about += " of " + m_options.gameFolder;
    Emit(about + "; replay: corvan --headless --data GAMEDIR --input FILE");
    // The game's seconds start where the system clock stood, as a windowed run's do.
    Emit("epoch " + std::to_string(m_clock.Seconds()));
    if (!m_driver.Start()) {
        m_over = true;
        m_status = m_driver.Finish();
        return false;
    }
    m_screen.SetTimer(kPaceTimer, uint32_t(std::max(1, 1000 / m_options.tickRateHz)));
    return true;
}

// Neither reaches the game: the screen already holds the last presented frame, and where the
// window sits on the desktop changes nothing in it. A replay sees neither.
void SessionRecorder::OnPaint() {}

void SessionRecorder::OnMove(int, int) {}

void SessionRecorder::OnLButtonDown(int x, int y)
{
    CatchUp();
    Emit("click " + std::to_string(x) + " " + std::to_string(y));
}

void SessionRecorder::OnRButtonDown(int x, int y)
{
    CatchUp();
    Emit("rclick " + std::to_string(x) + " " + std::to_string(y));
}

void SessionRecorder::OnMouseMove(int x, int y)
{
    CatchUp();
    Emit("move " + std::to_string(x) + " " + std::to_string(y));
}

void SessionRecorder::OnKeyDown(int key)
{
    CatchUp();
    if (key == kKeyControl) {
        Emit("key ctrl-down");
        return;
    }
    // F11 and F12 belong to the screen (full screen, screenshot): the game never sees them.
    std::string name = KeyName(key);
    if (!name.empty() && key != kKeyF11 && key != kKeyF12)
        Emit("key " + name);
}

void SessionRecorder::OnMouseWheel(int steps)
{
    CatchUp();
    for (int i = 0; i < steps; ++i)
        Emit("wheel up");
    for (int i = 0; i > steps; --i)
        Emit("wheel down");
}

void SessionRecorder::OnKeyUp(int key)
{
    CatchUp();
    if (key == kKeyControl)
        Emit("key ctrl-up");
}

void SessionRecorder::OnTimer(int id)
{
    // Between inputs the clock need only reach the passes; the next input brings it to now.
    if (id == kPaceTimer)
        CatchUp(false);
}

void SessionRecorder::OnClose()
{
    CatchUp();
    Emit("close");
}

void SessionRecorder::OnDestroy()
{
    m_screen.KillTimer(kPaceTimer);
    m_over = true;
    m_status = m_driver.Finish();
    m_out.flush();
}

void SessionRecorder::OnMusicNotify(int code)
{
    // Not written: a replay's music device ends its plays on the virtual clock by itself, and
    // the music's end changes nothing on the screen.
    m_dlg.OnMusicNotify(code);
}
