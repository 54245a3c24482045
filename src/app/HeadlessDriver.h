#pragma once
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

// Runs the game without a window from an input file of lines such as "click 10 20",
// "tick 5", "wait 1000", "shot title", "expect-mode Title", "epoch 1000000000" and "close"
// ('#' starts a comment), and by meaning, so a replay survives a change of layout: "choose 2"
// (the second item of the open list or panel) and "menu KARI" (the command of the open command
// menu with that key); either stops the run with status 1 when nothing open has the item.
// "expect-text TEXT" stops it with status 1 unless the game drew TEXT (UTF-8, part of a drawn
// text) since the last input line. Returns the process exit status: 0, 1 after a failed expect-mode,
// 2 for a malformed line. A scene's sound has had its time before the next line is played,
// except "close" (or SIGTERM/SIGINT, which end the run as "close" does).
struct HeadlessRun {
    std::string inputName;  // for messages
    std::string shotsDir;   // where "shot NAME" writes NAME.png; empty: the current folder
    // Called whenever the virtual clock has moved, so devices on it can report (the music's
    // end of play).
    std::function<void()> clockMoved;
};

class CGameDlg;
class HeadlessWindow;
class VirtualClock;

class HeadlessDriver {
public:
    HeadlessDriver(CGameDlg& dlg, HeadlessWindow& window, VirtualClock& clock, HeadlessRun run);
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    // Delivers OnCreate, plays every line, then shuts down as "close" does. The "epoch" lines
    // before the first other line set the clock before the game starts.
    int Run(std::istream& input);

    // The same steps one at a time, for a driver fed as it goes (the session recorder).
    bool Start();
    // Plays one line; false when the run is over (closed, ended, malformed or failed).
    bool Play(const std::string& line);
    // Shuts down as "close" does (once) and returns the exit status so far.
    int Finish();

private:
    bool Execute(const std::string& line, int lineNumber, int& status);
    void Advance(unsigned ms);
    // Moves the clock to the end of the sound a scene waits for, and lets the scene go on.
    void LetSoundEnd();
    void Shutdown();

    CGameDlg& m_dlg;
    HeadlessWindow& m_window;
    VirtualClock& m_clock;
    HeadlessRun m_run;
    bool m_created = false;
    bool m_closed = false;
    int m_status = 0;
    int m_lineNumber = 0;
    // Texts the game drew since the last input line (click, key, wheel, choose, menu).
    std::vector<std::string> m_drawnTexts;
};
