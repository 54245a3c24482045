#include "modes/StaffRollMode.h"

#include <algorithm>

#include "app/GameMode.h"
#include "data/TextEncoding.h"
#include "gfx/TextDrawing.h"
#include "modes/ModeContext.h"
#include "modes/ScriptFaults.h"
#include "platform/GameClock.h"

int g_waitSeconds = 0;

namespace {

constexpr int kTextSize = 26;
constexpr ColorRef kWhite = 0xFFFFFF;

// A translated line that wraps pushes the next one down by the lines it took beyond its first;
// the game's own lines keep their fixed step.
int ExtraLinesHeight(const std::string& text)
{
    if (!IsMarkedUtf8Text(text))
        return 0;
    const int height = MeasureUtf8Text(std::string_view(text).substr(1), kTextSize, true, 799).height;
    return std::max(0, height - kTextSize);
}

} // namespace

bool StaffRollMode::Handle(int /*x*/, int /*y*/, int event)
{
    ModeContext& c = m_ctx;
    switch (event) {
    case Enter:
        m_waitingForSound = false;
        Restart();
        c.m_staffScript.SetCurrentLine(1);
        g_waitSeconds = 0;
        c.m_skip = 0;
        return RunRoll();
    case Resume:
        m_waitingForSound = false;
        Restart();
        return RunRoll();
    case Click:
        c.SetNextEvent(Resume);
        return true;
    case Tick:
        if (m_waitingForSound) {
            if (c.m_audio.SoundFilePlaying())
                return false;
            m_waitingForSound = false;
            return ContinueRoll();
        }
        if (!WaitIsOver())
            return false;
        g_waitSeconds = 0;
        return RunRoll();
    default:
        return false;
    }
}

void StaffRollMode::Restart()
{
    ModeContext& c = m_ctx;
    c.m_display.ClearBackBuffer();
    c.m_activePanel = &c.m_choicePanel;
    c.m_choicePanel.Empty();
}

bool StaffRollMode::WaitIsOver()
{
    // Unsigned, so the wait also ends across the clock's wrap-around.
    const uint32_t elapsed = m_ctx.Clock().Milliseconds() - m_waitStart;
    // A negative wait would never end (it compares as a huge unsigned span): it counts as none.
    const int64_t wanted = g_waitSeconds > 0 ? int64_t(g_waitSeconds) * 1000 : 0;
    return int64_t(elapsed) >= wanted;
}

void StaffRollMode::ShowCanvas()
{
    CopySlotToBack(0);
    m_ctx.Present();
}

bool StaffRollMode::RunRoll()
{
    m_ctx.m_staffScript.BeginRun();
    m_lineY = kFirstLineY;
    return ContinueRoll();
}

bool StaffRollMode::ContinueRoll()
{
    ModeContext& c = m_ctx;
    CScriptEngine& script = c.m_staffScript;
    ScriptArgs args;
    int count = 0;
    int& y = m_lineY;
    for (;;) {
        switch (script.Step(args, &count)) {
        case ScriptCode::Sound:
            // The roll goes on once the sound has ended; it waits by ticks.
            c.m_audio.PlaySoundFile("MUSIC\\" + args[0]);
            if (c.m_audio.SoundFilePlaying()) {
                m_waitingForSound = true;
                return false;
            }
            break;
        case ScriptCode::Music:
            c.m_audio.PlayMusic("MUSIC\\" + args[0]);
            break;
        case ScriptCode::Picture:
            c.m_display.LoadBitmap(0, "BMP\\" + args[0]);
            c.m_display.ClearBackBuffer();
            ShowCanvas();
            // Yields to the next tick, which goes on at once: the wait is 0 here.
            return false;
        case ScriptCode::Lay: {
            c.m_display.LoadBitmap(1, "BMP\\" + args[0]);
            const BitmapHeader& layer = c.m_display.Header(1);
            c.m_display.BlitKeyed(script.GetLayerX(), script.GetLayerY(), Rect{0, 0, layer.width, layer.height}, 0, 1);
            ShowCanvas();
            return false;
        }
        case ScriptCode::End:
            ReportRunawayScene(script);
            c.SetNextEvent(Resume);
            return true;
        case ScriptCode::Text:
            DrawTextOnBack(c.m_display, Rect{0, y, 799, 600}, args[0], kTextSize, kWhite, true, DT_CENTER);
            y += kLineStep + ExtraLinesHeight(args[0]);
            break;
        case ScriptCode::Wait:
            g_waitSeconds = ScriptAtoi(args[0]);
            m_waitStart = c.Clock().Milliseconds();
            c.Present();
            return false;
        default:
            break;
        }
    }
}
