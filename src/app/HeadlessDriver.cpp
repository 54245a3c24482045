#include "app/HeadlessDriver.h"

#include <climits>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <istream>
#include <sstream>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameDlg.h"
#include "app/KeyNames.h"
#include "platform/GameClock.h"
#include "platform/TerminationSignals.h"
#include "platform/headless/HeadlessWindow.h"
#include "platform/sdl/PngWriter.h"
#include "platform/sdl/Screenshot.h"

namespace {

std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line.substr(0, line.find('#')));
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

bool ToInt(const std::string& text, long low, long high, long& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    out = std::strtol(text.c_str(), &end, 10);
    return *end == '\0' && out >= low && out <= high;
}

} // namespace

HeadlessDriver::HeadlessDriver(CGameDlg& dlg, HeadlessWindow& window, VirtualClock& clock, HeadlessRun run)
    : m_dlg(dlg), m_window(window), m_clock(clock), m_run(std::move(run))
{
}

int HeadlessDriver::Run(std::istream& input)
{
    std::string line;
    bool started = false;
    while (!started && std::getline(input, line)) {
        std::vector<std::string> w = Words(line);
        if (!w.empty() && w[0] != "epoch") {
            if (!Start())
                return Finish();
            started = true;
        }
        if (!Play(line))
            return Finish();
    }
    if (!started && !Start())
        return Finish();
    while (std::getline(input, line))
        if (!Play(line))
            break;
    return Finish();
}

bool HeadlessDriver::Start()
{
    m_created = m_dlg.OnCreate();
    if (!m_created) {
        m_status = 1;
        m_closed = true;
        m_dlg.OnDestroy();
    }
    return m_created;
}

bool HeadlessDriver::Play(const std::string& line)
{
    if (m_closed)
        return false;
    if (TerminationSignal()) {
        Shutdown();
        return false;
    }
    ++m_lineNumber;
    if (!Execute(line, m_lineNumber, m_status))
        return false;
    // Esc or the title's exit ends the dialog: the run ends with the game.
    return !m_closed && !m_window.Ended();
}

int HeadlessDriver::Finish()
{
    Shutdown();
    return m_status;
}

void HeadlessDriver::Shutdown()
{
    if (m_closed)
        return;
    m_closed = true;
    // A file that fails before its first game line never started the game.
    if (!m_created)
        return;
    if (!m_window.Ended())
        m_dlg.OnClose();
    m_dlg.OnDestroy();
}

void HeadlessDriver::Advance(unsigned ms)
{
    auto clockMoved = [this]() {
        if (m_run.clockMoved)
            m_run.clockMoved();
    };
    m_window.Advance(ms, [&](int id) {
        clockMoved();
        m_dlg.OnTimer(id);
    });
    clockMoved();
}

void HeadlessDriver::LetSoundEnd()
{
    if (!m_created || m_closed)
        return;
    uint32_t left;
    {
        std::lock_guard<std::recursive_mutex> guard(m_dlg.m_gameLock);
        left = m_dlg.m_audio.SoundFileRemainingMs();
    }
    if (left == 0)
        return;
    m_clock.Advance(left);
    m_dlg.ResumeAfterSound();
}

bool HeadlessDriver::Execute(const std::string& line, int lineNumber, int& status)
{
    std::vector<std::string> w = Words(line);
    if (w.empty())
        return true;
    // A line comes after the scene's sound has had its time, as it did when the sound held the
    // game; only "close" (and a signal) cuts the sound short.
    if (w[0] != "close")
        LetSoundEnd();
    auto malformed = [&]() {
        // A line of any length is shown by its first 200 bytes.
        constexpr size_t kShownBytes = 200;
        const std::string shown = line.size() > kShownBytes ? line.substr(0, kShownBytes) + "..." : line;
        std::fprintf(stderr, "%s:%d: malformed line: %s\n", m_run.inputName.c_str(), lineNumber, shown.c_str());
        status = 2;
        return false;
    };
    const std::string& cmd = w[0];
    long a = 0, b = 0;
    if ((cmd == "click" || cmd == "rclick" || cmd == "move") && w.size() == 3) {
        if (!ToInt(w[1], INT_MIN, INT_MAX, a) || !ToInt(w[2], INT_MIN, INT_MAX, b))
            return malformed();
        if (cmd == "click")
            m_dlg.OnLButtonDown(int(a), int(b));
        else if (cmd == "rclick")
            m_dlg.OnRButtonDown(int(a), int(b));
        else
            m_dlg.OnMouseMove(int(a), int(b));
    } else if (cmd == "key" && w.size() == 2) {
        if (w[1] == "ctrl-down")
            m_dlg.OnKeyDown(WindowMessages::kKeyControl);
        else if (w[1] == "ctrl-up")
            m_dlg.OnKeyUp(WindowMessages::kKeyControl);
        else if (w[1] == "f12") {
            if (m_window.HasFrame())
                SaveScreenshot(m_window.Frame().data(), m_window.FrameWidth(), m_window.FrameHeight(), m_clock.Seconds());
        } else if (int key = KeyFromName(w[1]); key >= 0)
            m_dlg.OnKeyDown(key);
        else
            return malformed();
    } else if (cmd == "wheel" && w.size() == 2) {
        if (w[1] == "up")
            m_dlg.OnMouseWheel(1);
        else if (w[1] == "down")
            m_dlg.OnMouseWheel(-1);
        else
            return malformed();
    } else if (cmd == "tick" && w.size() <= 2) {
        long n = 1;
        if (w.size() == 2 && !ToInt(w[1], 0, 100000000, n))
            return malformed();
        for (long i = 0; i < n && !m_window.Ended() && !TerminationSignal(); ++i) {
            LetSoundEnd();
            m_dlg.RunWorkerPass();
        }
    } else if (cmd == "wait" && w.size() == 2) {
        if (!ToInt(w[1], 0, 100000000, a))
            return malformed();
        Advance(unsigned(a));
    } else if (cmd == "shot" && w.size() == 2) {
        if (w[1].find('/') != std::string::npos || w[1].find("..") != std::string::npos)
            return malformed();
        if (!m_window.HasFrame()) {
            std::fprintf(stderr, "%s:%d: nothing has been presented yet\n", m_run.inputName.c_str(), lineNumber);
            return true;
        }
        std::filesystem::path dir = m_run.shotsDir.empty() ? "." : m_run.shotsDir;
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        WritePng((dir / (w[1] + ".png")).string(), m_window.Frame().data(), m_window.FrameWidth(),
                 m_window.FrameHeight());
    } else if (cmd == "expect-mode" && w.size() == 2) {
        int mode;
        {
            std::lock_guard<std::recursive_mutex> guard(m_dlg.m_gameLock);
            mode = m_dlg.m_mode;
        }
        if (GameModeFromName(w[1].c_str()) < 0)
            return malformed();
        if (GameModeName(mode) != w[1]) {
            std::fprintf(stderr, "%s:%d: expected mode %s, the game is in %s\n", m_run.inputName.c_str(), lineNumber,
                         w[1].c_str(), GameModeName(mode));
            status = 1;
            return false;
        }
    } else if (cmd == "epoch" && w.size() == 2) {
        int64_t seconds = 0;
        if (!ParseSeconds(w[1], seconds))
            return malformed();
        m_clock.SetEpoch(seconds);
    } else if (cmd == "close" && w.size() == 1) {
        Shutdown();
    } else {
        return malformed();
    }
    return true;
}
