/*
 * Plays an input file of text commands against the game's window object without a real display,
 * one line at a time. Run starts the game only when the first line that is not an epoch line
 * arrives, so leading epoch lines set the clock first. Each line then goes to Play, which counts
 * it and calls Execute, and the run ends with Shutdown through Finish. Execute splits the line
 * into words and first lets any pending scene sound run out on the virtual clock. It then turns
 * the command into window messages, worker passes, clock moves, screenshots or checks of game
 * state read under m_gameLock. A text observer set in the constructor records what the game draws,
 * so expect-text can search it, and m_status carries the exit status to Finish.
 */
#include "app/HeadlessDriver.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <istream>
#include <sstream>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameDlg.h"
#include "app/KeyNames.h"
#include "data/AtomicFile.h"
#include "data/ConstantTables.h"
#include "gfx/ListPanel.h"
#include "gfx/TextDrawing.h"
#include "platform/GameClock.h"
#include "platform/TerminationSignals.h"
#include "platform/headless/HeadlessWindow.h"
#include "platform/sdl/PngWriter.h"
#include "platform/sdl/Screenshot.h"

namespace {

// Splits on whitespace after dropping everything from the first '#': "click 10 20 # ok" gives
// click, 10, 20, and a blank or comment-only line gives no words.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line.substr(0, line.find('#')));
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// Accepts only a whole base-10 number within [low, high], because strtol must consume every
// character: "12x" and "" fail, and "-5" fails when low is 0. out is written even when the answer
// is false.
bool ToInt(const std::string& text, long low, long high, long& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    out = std::strtol(text.c_str(), &end, 10);
    return *end == '\0' && out >= low && out <= high;
}

// A point of the screen where the panel's item n (from 1) is hit, found by asking the panel
// itself, so the input file does not depend on where the item is drawn. The middle of the
// points that hit it, which for the game's rectangular rows and cells lies inside.
bool FindItemPoint(CListPanel& panel, int n, int& px, int& py)
{
    // Samples only points whose coordinates are both even, and the bounding box is built from
    // those samples alone.
    constexpr int kScreenWidth = 800, kScreenHeight = 625, kStep = 2;
    long left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int y = 0; y < kScreenHeight; y += kStep)
        for (int x = 0; x < kScreenWidth; x += kStep)
            if (panel.HitTest(x, y) == n) {
                left = std::min<long>(left, x);
                right = std::max<long>(right, x);
                top = std::min<long>(top, y);
                bottom = std::max<long>(bottom, y);
            }
    // No sampled point hit item n, so the box is still inverted (INT_MAX on the left, INT_MIN on
    // the right).
    if (left > right)
        return false;
    // Centre of the box: hits from x 100..198 and y 300..318 give (149, 309).
    px = int((left + right) / 2);
    py = int((top + bottom) / 2);
    // The centre is tested again, since it can fall outside an item that is not one solid
    // rectangle.
    return panel.HitTest(px, py) == n;
}

// ASCII case-insensitive equality; a null b never matches and the lengths must agree, so "kari"
// matches "KARI" but not "KARIN".
bool SameLetters(const std::string& a, const char* b)
{
    if (!b || a.size() != std::strlen(b))
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

HeadlessDriver::HeadlessDriver(CGameDlg& dlg, HeadlessWindow& window, VirtualClock& clock, HeadlessRun run)
    : m_dlg(dlg), m_window(window), m_clock(clock), m_run(std::move(run))
{
    // A bounded record: a run that never checks must not grow without end.
    SetDrawnTextObserver([this](const std::string& text) {
        // Once 4096 texts are held, the older 2048 are dropped before the new one is kept, so the
        // record never exceeds 4096.
        constexpr size_t kKeptTexts = 4096;
        if (m_drawnTexts.size() >= kKeptTexts)
            m_drawnTexts.erase(m_drawnTexts.begin(), m_drawnTexts.begin() + kKeptTexts / 2);
        m_drawnTexts.push_back(text);
    });
}

HeadlessDriver::~HeadlessDriver()
{
    // The observer's lambda captures this, so it is removed before the driver goes away.
    SetDrawnTextObserver(nullptr);
}

int HeadlessDriver::Run(std::istream& input)
{
    std::string line;
    bool started = false;
    // Blank lines and leading epoch lines are played before the game exists; the first other line
    // starts the game and is then played itself.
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
    // An input with no game line at all (empty, or only epochs) still starts the game, so Finish
    // has a created game to shut down.
    if (!started && !Start())
        return Finish();
    while (std::getline(input, line))
        if (!Play(line))
            break;
    return Finish();
}

bool HeadlessDriver::Start()
{
    // On a failed OnCreate the run is marked closed with status 1 and OnDestroy is still
    // delivered, so later Play calls return false and Shutdown does nothing more.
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
    // A pending SIGTERM or SIGINT ends the run as close does, and the line is not played.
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
    // Guarded, so close followed by Finish delivers OnClose and OnDestroy only once.
    if (m_closed)
        return;
    m_closed = true;
    // A file that fails before its first game line never started the game.
    if (!m_created)
        return;
    // OnClose is skipped when the window has already ended (Esc or the title's exit), but a
    // created game always gets OnDestroy.
    if (!m_window.Ended())
        m_dlg.OnClose();
    m_dlg.OnDestroy();
}

void HeadlessDriver::Advance(unsigned ms)
{
    // clockMoved is optional; it is called before each timer message the window fires during the
    // advance and once at the end, so devices see every step of the clock.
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
    // With no sound playing (0 ms left) neither the clock nor the mode is touched.
    if (left == 0)
        return;
    // The virtual clock jumps by exactly the remaining milliseconds, then the waiting mode gets
    // its Tick through ResumeAfterSound.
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
    // Sets status 2 and returns false, which makes Play end the run.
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
    // What an input line makes the game draw is what the next expect-text looks at.
    if (cmd == "click" || cmd == "rclick" || cmd == "key" || cmd == "wheel" || cmd == "choose" || cmd == "menu") {
        std::lock_guard<std::recursive_mutex> guard(m_dlg.m_gameLock);
        m_drawnTexts.clear();
    }
    // Coordinates are range-checked only against int, so off-screen points are passed on as
    // written.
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
        // Ctrl is sent as separate down and up lines, so ticks in between run with fast-forward
        // held. f12 saves a screenshot here instead of reaching the game, and only once a frame
        // exists.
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
        // Each line is one wheel step: up is +1 and down is -1.
        if (w[1] == "up")
            m_dlg.OnMouseWheel(1);
        else if (w[1] == "down")
            m_dlg.OnMouseWheel(-1);
        else
            return malformed();
    } else if (cmd == "tick" && w.size() <= 2) {
        // Without a count one pass runs. The count may be 0 to 100000000, and the loop stops early
        // once the window has ended or a signal arrives.
        long n = 1;
        if (w.size() == 2 && !ToInt(w[1], 0, 100000000, n))
            return malformed();
        for (long i = 0; i < n && !m_window.Ended() && !TerminationSignal(); ++i) {
            // Every pass first lets a pending scene sound run out, as each line does.
            LetSoundEnd();
            m_dlg.RunWorkerPass();
        }
    } else if (cmd == "wait" && w.size() == 2) {
        // Moves the virtual clock by the given milliseconds through the window, which fires any
        // timers that fall due.
        if (!ToInt(w[1], 0, 100000000, a))
            return malformed();
        Advance(unsigned(a));
    } else if (cmd == "shot" && w.size() == 2) {
        // Names containing '/' or ".." are refused, so the PNG is written directly into shotsDir.
        if (w[1].find('/') != std::string::npos || w[1].find("..") != std::string::npos)
            return malformed();
        // A shot before any frame only warns; the run goes on and the status is unchanged.
        if (!m_window.HasFrame()) {
            std::fprintf(stderr, "%s:%d: nothing has been presented yet\n", m_run.inputName.c_str(), lineNumber);
            return true;
        }
        const std::filesystem::path dir = m_run.shotsDir.empty() ? "." : m_run.shotsDir;
        const std::filesystem::path file = dir / (w[1] + ".png");
        std::string why;
        if (!WritePng(file, m_window.Frame().data(), m_window.FrameWidth(), m_window.FrameHeight(), &why)) {
            std::fprintf(stderr, "%s:%d: %s\n", m_run.inputName.c_str(), lineNumber, WriteFailure(file, why).c_str());
            // A write failure ends the run with status 1.
            status = 1;
            return false;
        }
    } else if (cmd == "expect-mode" && w.size() == 2) {
        int mode;
        {
            std::lock_guard<std::recursive_mutex> guard(m_dlg.m_gameLock);
            mode = m_dlg.m_mode;
        }
        // The expected name is validated before the comparison, so a misspelt mode is a malformed
        // line (status 2) and not a failed expectation (status 1).
        if (GameModeFromName(w[1].c_str()) < 0)
            return malformed();
        // Compared as strings; a mode outside the table reads "?", which never equals a valid
        // name.
        if (GameModeName(mode) != w[1]) {
            std::fprintf(stderr, "%s:%d: expected mode %s, the game is in %s\n", m_run.inputName.c_str(), lineNumber,
                         w[1].c_str(), GameModeName(mode));
            status = 1;
            return false;
        }
    } else if (cmd == "unless-mode" && w.size() >= 3) {
        // A line a random player may send anywhere but one mode (the soak's Esc, which quits at
        // the title without asking).
        if (GameModeFromName(w[1].c_str()) < 0)
            return malformed();
        int mode;
        {
            std::lock_guard<std::recursive_mutex> guard(m_dlg.m_gameLock);
            mode = m_dlg.m_mode;
        }
        if (GameModeName(mode) != w[1]) {
            // The rest of the line from the word after the mode name runs as a line of its own
            // with the same line number, so "unless-mode Title key esc" sends Esc in every mode
            // but Title.
            const size_t rest = line.find(w[2], line.find(w[1]) + w[1].size());
            return Execute(line.substr(rest), lineNumber, status);
        }
    } else if ((cmd == "choose" || cmd == "menu") && w.size() == 2) {
        // For choose the item is 1..kMaxItems; for menu it starts at 0 and is set from the command
        // keys.
        long item = 0;
        if (cmd == "choose" && !ToInt(w[1], 1, CListPanel::kMaxItems, item))
            return malformed();
        int px = 0, py = 0;
        bool found = false;
        {
            std::lock_guard<std::recursive_mutex> guard(m_dlg.m_gameLock);
            CListPanel* panel = m_dlg.m_activePanel;
            // menu works only while the active panel is one of the command menus. The item is the
            // position, counted from 1, of the first key that matches, so no match leaves 0 and
            // the lookup fails.
            if (cmd == "menu")
                for (size_t k = 0; k < g_commandKeys.size(); ++k)
                    if (panel == &m_dlg.m_commandMenus[k])
                        for (size_t i = 0; i < g_commandKeys[k].size() && !item; ++i)
                            if (SameLetters(w[1], g_commandKeys[k][i]))
                                item = long(i) + 1;
            found = panel && item > 0 && FindItemPoint(*panel, int(item), px, py);
        }
        if (!found) {
            std::fprintf(stderr, "%s:%d: %s\n", m_run.inputName.c_str(), lineNumber,
                         cmd == "choose" ? ("no open list or panel has an item " + w[1]).c_str()
                                         : ("no open command menu has the item " + w[1]).c_str());
            status = 1;
            return false;
        }
        // As a player does it: the pointer comes to the item, which highlights it, then clicks.
        m_dlg.OnMouseMove(px, py);
        m_dlg.OnLButtonDown(px, py);
    } else if (cmd == "expect-text" && w.size() >= 2) {
        // The text is the rest of the line as written, inner spaces kept.
        std::string text = line.substr(line.find("expect-text") + std::strlen("expect-text"));
        text = text.substr(0, text.find('#'));
        text.erase(0, text.find_first_not_of(" \t"));
        text.erase(text.find_last_not_of(" \t\r") + 1);
        std::lock_guard<std::recursive_mutex> guard(m_dlg.m_gameLock);
        // Any recorded text that contains the expected one as a substring counts as a match.
        const bool drawn = std::any_of(m_drawnTexts.begin(), m_drawnTexts.end(),
                                       [&](const std::string& t) { return t.find(text) != std::string::npos; });
        if (!drawn) {
            std::fprintf(stderr, "%s:%d: expected the text \"%s\", which the game has not drawn since the last input\n",
                         m_run.inputName.c_str(), lineNumber, text.c_str());
            status = 1;
            return false;
        }
    } else if (cmd == "epoch" && w.size() == 2) {
        int64_t seconds = 0;
        // Parsing is left to ParseSeconds; any value it rejects makes the line malformed.
        if (!ParseSeconds(w[1], seconds))
            return malformed();
        m_clock.SetEpoch(seconds);
    } else if (cmd == "close" && w.size() == 1) {
        // After close, Play sees m_closed and ends the run.
        Shutdown();
    } else {
        // Unknown commands, and known ones with the wrong number of words, all land here.
        return malformed();
    }
    return true;
}
