#include "testplay/TestPlayPanel.h"

#include <SDL_surface.h>

#include <algorithm>

#include "app/GameDlg.h"
#include "app/GameMode.h"
#include "data/TextEncoding.h"
#include "gfx/Colour.h"
#include "gfx/TextDrawing.h"
#include "gfx/WindowFrame.h"
#include "testplay/GameFilesReload.h"
#include "testplay/SceneRestart.h"
#include "testplay/TestPlayCommands.h"

namespace {

constexpr Rect kContent{60, 50, 740, 560};
constexpr int kTile = 20;  // the frame sheet's tiles, as the game's lists use them
constexpr int kTextSize = 16;
constexpr size_t kMaxEntry = 40;

// The character a key types into the entry line, or 0.
char TypedCharacter(int key)
{
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return char(key);
    switch (key) {
    case WindowMessages::kKeyEquals: return '=';
    case WindowMessages::kKeyMinus: return '-';
    case WindowMessages::kKeyPeriod: return '.';
    default: return 0;
    }
}

std::string Numbers(const int32_t* values, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? " " : "") + std::to_string(values[i]);
    return text;
}

std::string FileName(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Names, labels and variables are the game's code page 936 bytes; the rest is ASCII.
void DrawGameText(SDL_Surface* frame, const Rect& rect, const std::string& text, int size, ColorRef colour, bool bold,
                  uint32_t format)
{
    DrawUtf8Text(frame, rect, GbkToUtf8(text), size, colour, bold, format);
}

void FillRect(SDL_Surface* frame, const Rect& r, uint8_t red, uint8_t green, uint8_t blue)
{
    SDL_Rect area{r.left, r.top, r.right - r.left, r.bottom - r.top};
    SDL_FillRect(frame, &area, SDL_MapRGB(frame->format, red, green, blue));
}

void DrawButton(SDL_Surface* frame, const Rect& r, const char* label)
{
    FillRect(frame, r, 0x40, 0x40, 0x40);
    FillRect(frame, Rect{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, 0xF0, 0xE8, 0xD0);
    DrawGameText(frame, Rect{r.left, r.top + 6, r.right, r.bottom}, label, kTextSize, kPanelTextColour, true, DT_CENTER);
}

} // namespace

TestPlayPanel::TestPlayPanel(CGameDlg& dlg) : m_dlg(dlg), m_sheet(ReadFrameSheetPicture())
{
}

bool TestPlayPanel::OnClick(int x, int y)
{
    if (kSetButton.Contains(x, y))
        m_said = SetTestValue(m_dlg, m_entry);
    else if (kJumpButton.Contains(x, y)) {
        // The scene goes on at once; the panel makes way for it.
        if (JumpToLabel(m_dlg, m_entry, m_said))
            m_open = false;
    } else if (kReloadButton.Contains(x, y)) {
        m_said = ReloadGameFiles(m_dlg);
        m_open = false;
    } else if (kCloseButton.Contains(x, y))
        m_open = false;
    return true;
}

bool TestPlayPanel::OnCancel(int /*x*/, int /*y*/)
{
    m_open = false;
    return true;
}

bool TestPlayPanel::OnKeyDown(int key)
{
    if (key == WindowMessages::kKeyF8 || key == WindowMessages::kKeyEscape)
        m_open = false;
    else if (key == WindowMessages::kKeyBackspace && !m_entry.empty())
        m_entry.pop_back();
    else if (key == WindowMessages::kKeyEnter)
        OnClick(m_entry.find('=') != std::string::npos ? kSetButton.left : kJumpButton.left, kSetButton.top);
    else if (char c = TypedCharacter(key); c && m_entry.size() < kMaxEntry)
        m_entry += c;
    return true;
}

std::string TestPlayPanel::Describe()
{
    CGameDlg& d = m_dlg;
    const GameState& g = d.m_gameState;
    std::string text = "TEST PLAY (F8 or a right click closes)\n";
    if (d.m_script) {
        const CScriptEngine& s = *d.m_script;
        const std::string label = RunningLabel(s);
        text += "Script " + FileName(s.GetName()) + ", line " + std::to_string(s.GetCurrentLine()) + ", label " +
                (label.empty() ? std::string("-") : label) + "; mode " + GameModeName(d.m_mode) + "\n";
    } else {
        text += std::string("No script yet; mode ") + GameModeName(d.m_mode) + "\n";
    }
    text += "Gold " + std::to_string(g.kingdomValues[0]) + "   Kingdom " + Numbers(g.kingdomValues, 5) + "   Week " +
            std::to_string(g.week) + " (month " + std::to_string(MonthOfWeek(g.week)) + ", week " +
            std::to_string(WeekOfMonth(g.week)) + ")\n";
    text += "Stocks " + Numbers(g.troopStock, 6) + "\n";
    text += "Flags " + Numbers(g.scriptFlags, 19) + "\n";
    text += "Party:";
    GameState& state = d.m_gameState;
    for (int c = 0; c < kGameCharacters; ++c) {
        const int32_t* present = c < 12 ? state.PresentFlag(c) : &state.guestPresent[c - 12];
        if (!present || *present == 0)
            continue;
        const CharacterRecord& ch = state.characters[c];
        text += "  " + std::string(ch.name) + " HP " + std::to_string(ch.hp) + "/" + std::to_string(ch.maxHp) +
                " Lv " + std::to_string(ch.level) + ";";
    }
    text += "\nVariables:";
    if (d.m_script) {
        auto vars = d.m_script->GetIntVars();
        std::sort(vars.begin(), vars.end());
        for (const auto& [name, value] : vars)
            text += " " + name + "=" + std::to_string(value);
        for (const auto& [name, value] : d.m_script->GetStringVars())
            text += " " + name + "=\"" + value + "\"";
    }
    return text;
}

void TestPlayPanel::Draw(SDL_Surface* frame)
{
    DrawFramedBox(frame, m_sheet.get(), kTile, kContent.left, kContent.top, kContent.right - kContent.left,
                  kContent.bottom - kContent.top);
    const Rect text{kContent.left + 10, kContent.top + 8, kContent.right - 10, kSetButton.top - 70};
    DrawGameText(frame, text, Describe(), kTextSize, kPanelTextColour, false, DT_LEFT);
    DrawGameText(frame, Rect{text.left, kSetButton.top - 62, text.right, kSetButton.top - 38}, "> " + m_entry + "_",
                      kTextSize, kPanelTextColour, true, DT_LEFT);
    DrawGameText(frame, Rect{text.left, kSetButton.top - 36, text.right, kSetButton.top - 6}, m_said, kTextSize,
                      kPanelTextColour, false, DT_LEFT);
    DrawButton(frame, kSetButton, "Set");
    DrawButton(frame, kJumpButton, "Jump");
    DrawButton(frame, kReloadButton, "Reload");
    DrawButton(frame, kCloseButton, "Close");
}
