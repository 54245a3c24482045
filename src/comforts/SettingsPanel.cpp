/*
 * A settings overlay that draws one row per setting in a fixed box. One row is selected, by the
 * pointer or by the up and down keys. The left and right keys, the wheel, or a click on either
 * half of the value step that row. Each step edits the shared Settings in place and reports
 * through changed only when a value really changed. Esc, F1 or a right click close the panel and
 * call closed once. Every handler returns true, so input stays with the panel while it is open.
 */
#include "comforts/SettingsPanel.h"

#include <algorithm>
#include <array>

#include "gfx/TextDrawing.h"
#include "overlay/PanelLook.h"
#include "platform/EngineTexts.h"
#include "platform/WindowMessages.h"

namespace {

constexpr Rect kPanel{180, 70, 620, 560};
constexpr int kTitleHeight = 40;
constexpr int kRowHeight = 34;
// The value column starts 250 pixels in, at x 430; its midpoint with the right edge, (430 + 620) /
// 2 = 525, splits a click into a step down or a step up.
constexpr int kValueLeft = kPanel.left + 250;
// text_speed's steps in characters per second; 0 is the game's own pace.
constexpr std::array<int, 9> kTextSpeeds = {0, 10, 15, 20, 30, 45, 60, 90, 150};

// Row 0 starts at 70 + 40 = 110 and row 2 at 110 + 2 * 34 = 178.
int RowTop(int row)
{
    return kPanel.top + kTitleHeight + row * kRowHeight;
}

std::string YesNo(bool b)
{
    return b ? EngineText("yes") : EngineText("no");
}

// The result stays within the limits: a scale of 0 stepped down gives -1, which is clamped back to
// 0.
int StepIn(int value, int step, int low, int high, int direction)
{
    return std::clamp(value + step * direction, low, high);
}

int StepTextSpeed(int value, int direction)
{
    // lower_bound finds the first step not below the value. Going up from 25 lands on 30; going
    // down from 25 gives index 4 - 1, which is 20. Going up from an exact 30 moves to 45. Going up
    // from 150 or from 200 is clamped to the last step, 150.
    auto at = std::lower_bound(kTextSpeeds.begin(), kTextSpeeds.end(), value);
    int i = static_cast<int>(at - kTextSpeeds.begin());
    // A speed from the file between two steps moves to the nearer step in that direction.
    if (direction < 0 || (at != kTextSpeeds.end() && *at == value))
        i += direction;
    return kTextSpeeds[size_t(std::clamp(i, 0, static_cast<int>(kTextSpeeds.size()) - 1))];
}

} // namespace

SettingsPanel::SettingsPanel(const CDisplay& display, std::shared_ptr<Settings> settings,
                             std::function<void(const Settings&)> changed, std::function<void(const Settings&)> closed)
    : m_display(display), m_settings(std::move(settings)), m_changed(std::move(changed)), m_closed(std::move(closed))
{
}

std::string SettingsPanel::Label(int row)
{
    switch (row) {
    case MusicVolume: return EngineText("Music volume");
    case SoundVolume: return EngineText("Sound volume");
    case TextSpeed: return EngineText("Text speed");
    case AutoDelay: return EngineText("Auto delay");
    case Skip: return EngineText("S skips");
    case Fullscreen: return EngineText("Full screen *");
    case Scale: return EngineText("Scale *");
    case Smooth: return EngineText("Smooth *");
    case ConfirmQuit: return EngineText("Ask before quit");
    case BattleNotice: return EngineText("Battle notices");
    case ClickFinishesLine: return EngineText("Click shows line");
    case ScreenComforts: return EngineText("Screen comforts");
    case Hints: return EngineText("Hints and hover");
    default: return "";
    }
}

std::string SettingsPanel::ValueText(const Settings& s, int row)
{
    switch (row) {
    case MusicVolume: return std::to_string(s.musicVolume);
    case SoundVolume: return std::to_string(s.soundVolume);
    case TextSpeed:
        return s.textSpeed == 0 ? EngineText("game's pace") : EngineText("{1} per s", {std::to_string(s.textSpeed)});
    case AutoDelay: return std::to_string(s.autoDelay) + " ms";
    // Any kind other than Read is shown as all text.
    case Skip: return s.skip == SkipKind::Read ? EngineText("read text") : EngineText("all text");
    case Fullscreen: return YesNo(s.fullscreen);
    case Scale: return s.scale == 0 ? EngineText("fit") : std::to_string(s.scale) + "x";
    case Smooth: return YesNo(s.smooth);
    case ConfirmQuit: return YesNo(s.confirmQuit);
    case BattleNotice: return YesNo(s.battleNotice);
    case ClickFinishesLine: return YesNo(s.clickFinishesLine);
    case ScreenComforts: return YesNo(s.screenComforts);
    case Hints: return YesNo(s.hints);
    default: return "";
    }
}

void SettingsPanel::Step(Settings& s, int row, int direction)
{
    switch (row) {
    case MusicVolume: s.musicVolume = StepIn(s.musicVolume, 10, 0, Settings::kMaxVolume, direction); break;
    case SoundVolume: s.soundVolume = StepIn(s.soundVolume, 10, 0, Settings::kMaxVolume, direction); break;
    case TextSpeed: s.textSpeed = StepTextSpeed(s.textSpeed, direction); break;
    case AutoDelay:
        s.autoDelay = StepIn(s.autoDelay, 10, Settings::kMinAutoDelay, Settings::kMaxAutoDelay, direction);
        break;
    // Yes/no rows are set by direction rather than toggled: right always sets yes and left always
    // sets no, so pressing right twice stays yes.
    case Skip: s.skip = direction > 0 ? SkipKind::All : SkipKind::Read; break;
    case Fullscreen: s.fullscreen = direction > 0; break;
    case Scale: s.scale = StepIn(s.scale, 1, 0, 16, direction); break;
    case Smooth: s.smooth = direction > 0; break;
    case ConfirmQuit: s.confirmQuit = direction > 0; break;
    case BattleNotice: s.battleNotice = direction > 0; break;
    case ClickFinishesLine: s.clickFinishesLine = direction > 0; break;
    case ScreenComforts: s.screenComforts = direction > 0; break;
    case Hints: s.hints = direction > 0; break;
    default: break;
    }
}

// y = 150 gives (150 - 110) / 34 = 1. Points left, right or above the rows, or below the last row,
// give -1.
int SettingsPanel::RowAt(int x, int y) const
{
    if (x < kPanel.left || x >= kPanel.right || y < RowTop(0))
        return -1;
    const int row = (y - RowTop(0)) / kRowHeight;
    return row < kRows ? row : -1;
}

void SettingsPanel::Change(int direction)
{
    // The copy taken before the step lets a step at a limit, which changes nothing, skip the
    // changed callback.
    const Settings before = *m_settings;
    Step(*m_settings, m_row, direction);
    if (!(before == *m_settings) && m_changed)
        m_changed(*m_settings);
}

void SettingsPanel::Close()
{
    // The flag makes closed, which writes the settings file, run only once, however many closing
    // inputs arrive.
    if (!m_open)
        return;
    m_open = false;
    if (m_closed)
        m_closed(*m_settings);
}

bool SettingsPanel::OnClick(int x, int y)
{
    const int row = RowAt(x, y);
    // A click outside the rows is still taken by the panel.
    if (row < 0)
        return true;
    m_row = row;
    // The value's left half steps down, its right half up; the label picks the row.
    if (x >= kValueLeft)
        Change(x < (kValueLeft + kPanel.right) / 2 ? -1 : 1);
    return true;
}

bool SettingsPanel::OnCancel(int, int)
{
    Close();
    return true;
}

bool SettingsPanel::OnMouseMove(int x, int y)
{
    const int row = RowAt(x, y);
    if (row >= 0)
        m_row = row;
    return true;
}

bool SettingsPanel::OnKeyDown(int key)
{
    switch (key) {
    case WindowMessages::kKeyEscape:
    case WindowMessages::kKeyF1:
        Close();
        break;
    // Adding kRows - 1 wraps the selection: up from row 0 goes to the last row.
    case WindowMessages::kKeyUp: m_row = (m_row + kRows - 1) % kRows; break;
    case WindowMessages::kKeyDown: m_row = (m_row + 1) % kRows; break;
    case WindowMessages::kKeyLeft: Change(-1); break;
    case WindowMessages::kKeyRight: Change(1); break;
    default: break;
    }
    return true;
}

bool SettingsPanel::OnWheel(int steps)
{
    // One step per wheel event whatever its size; a count of zero or less steps down.
    Change(steps > 0 ? 1 : -1);
    return true;
}

void SettingsPanel::Draw(SDL_Surface* frame)
{
    DrawPanelBox(frame, m_display, kPanel);
    DrawLayerText(frame, Rect{kPanel.left, kPanel.top + 6, kPanel.right, kPanel.top + kTitleHeight}, EngineText("Settings"),
                  kPanelTextColour, 22, DT_CENTER);
    for (int row = 0; row < kRows; ++row) {
        const int top = RowTop(row);
        // The selected row is drawn in the list's highlight colour, both its label and its value.
        const ColorRef colour = row == m_row ? kListHighlightColour : kPanelTextColour;
        DrawLayerText(frame, Rect{kPanel.left + 16, top, kValueLeft, top + kRowHeight}, Label(row), colour);
        DrawLayerText(frame, Rect{kValueLeft, top, kPanel.right - 10, top + kRowHeight},
                      "< " + ValueText(*m_settings, row) + " >", colour, kPanelTextSize, DT_CENTER);
    }
    DrawLayerText(frame, Rect{kPanel.left + 16, kPanel.bottom - 30, kPanel.right - 10, kPanel.bottom},
                  EngineText("* from the next start.  Esc or F1 closes."), kPanelTextColour, 16);
}
