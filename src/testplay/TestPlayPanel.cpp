/*
 * Draws and drives the test-play panel: a framed box with the running script's place, the game
 * state and the script's variables, an entry line built from key presses, and four buttons. Keys
 * and clicks change only m_entry, m_said and m_open; the Set, Jump and Reload buttons pass the
 * entry to SetTestValue, JumpToLabel or ReloadGameFiles, and the panel shows their reply through
 * m_said. Draw rebuilds the whole description from the game state on each call, so nothing shown
 * is kept between frames. Each input handler reports its click, cancel or key as handled, whatever
 * it was.
 */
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
#include "platform/EngineTexts.h"

namespace {

constexpr Rect kContent{60, 50, 740, 560};
constexpr int kTile = 20;  // the frame sheet's tiles, as the game's lists use them
constexpr int kTextSize = 16;
constexpr size_t kMaxEntry = 40;

// The character a key types into the entry line, or 0.
char TypedCharacter(int key)
{
    // Digits and capital letters are typed as their own key codes; a lower-case letter code types
    // nothing.
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return char(key);
    switch (key) {
    case WindowMessages::kKeyEquals: return '=';
    case WindowMessages::kKeyMinus: return '-';
    case WindowMessages::kKeyPeriod: return '.';
    default: return 0;
    }
}

// Values joined by single spaces, e.g. {10, -2, 7} with count 3 gives "10 -2 7"; a count of 0
// gives an empty string.
std::string Numbers(const int32_t* values, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? " " : "") + std::to_string(values[i]);
    return text;
}

// The part after the last forward or back slash, e.g. "scr\\a.sin" gives "a.sin"; a path with no
// slash comes back whole.
std::string FileName(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The panel's texts are UTF-8: the game's names, labels and variables are converted from code
// page 936 where they are put in, the rest comes from the engine's catalogue.
void DrawGameText(SDL_Surface* frame, const Rect& rect, const std::string& text, int size, ColorRef colour, bool bold,
                  uint32_t format)
{
    DrawUtf8Text(frame, rect, text, size, colour, bold, format);
}

void FillRect(SDL_Surface* frame, const Rect& r, uint8_t red, uint8_t green, uint8_t blue)
{
    // Rect keeps right and bottom edges while SDL wants width and height: {80, 520, 200, 550}
    // fills 120 by 30 pixels.
    SDL_Rect area{r.left, r.top, r.right - r.left, r.bottom - r.top};
    SDL_FillRect(frame, &area, SDL_MapRGB(frame->format, red, green, blue));
}

void DrawButton(SDL_Surface* frame, const Rect& r, const std::string& label)
{
    // Filling the whole rect dark and then an inset light rect leaves a 2-pixel border; the label
    // sits 6 pixels below the top.
    FillRect(frame, r, 0x40, 0x40, 0x40);
    FillRect(frame, Rect{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, 0xF0, 0xE8, 0xD0);
    DrawGameText(frame, Rect{r.left, r.top + 6, r.right, r.bottom}, label, kTextSize, kPanelTextColour, true, DT_CENTER);
}

} // namespace

// The frame sheet is read once here, not per frame; m_said starts as the usage hint until a button
// replaces it.
TestPlayPanel::TestPlayPanel(CGameDlg& dlg)
    : m_dlg(dlg), m_sheet(ReadFrameSheetPicture()), m_said(EngineText("Type NAME=VALUE and Set, or a label and Jump."))
{
}

bool TestPlayPanel::OnClick(int x, int y)
{
    // Set leaves the panel open so its reply can be read; Jump closes it only on success, so a
    // failure's reason stays in m_said; Reload and Close always close it. A click on no button
    // changes nothing.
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
    // Backspace on an empty entry does nothing, and keys past kMaxEntry (40) characters are
    // dropped. Enter runs Set when the entry holds '=' and Jump otherwise, by passing OnClick a
    // point on that button's left edge and top row.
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
    // Gold is kingdomValues[0], which also leads the five kingdom values listed after it.
    std::string text = EngineText("TEST PLAY (F8 or a right click closes)") + "\n";
    if (d.m_script) {
        const CScriptEngine& s = *d.m_script;
        const std::string label = RunningLabel(s);
        text += EngineText("Script {1}, line {2}, label {3}; mode {4}",
                           {GbkToUtf8(FileName(s.GetName())), std::to_string(s.GetCurrentLine()),
                            label.empty() ? std::string("-") : GbkToUtf8(label), GameModeName(d.m_mode)}) +
                "\n";
    } else {
        text += EngineText("No script yet; mode {1}", {GameModeName(d.m_mode)}) + "\n";
    }
    text += EngineText("Gold {1}   Kingdom {2}   Week {3} (month {4}, week {5})",
                       {std::to_string(g.kingdomValues[0]), Numbers(g.kingdomValues, 5), std::to_string(g.week),
                        std::to_string(MonthOfWeek(g.week)), std::to_string(WeekOfMonth(g.week))}) +
            "\n";
    text += EngineText("Stocks {1}", {Numbers(g.troopStock, 6)}) + "\n";
    text += EngineText("Flags {1}", {Numbers(g.scriptFlags, 19)}) + "\n";
    text += EngineText("Party:");
    GameState& state = d.m_gameState;
    for (int c = 0; c < kGameCharacters; ++c) {
        // The first 12 characters have their flag from PresentFlag, which may give null; later
        // ones read guestPresent from index 0, so character 12 uses guestPresent[0]. A null or
        // zero flag leaves the character out of the party list.
        const int32_t* present = c < 12 ? state.PresentFlag(c) : &state.guestPresent[c - 12];
        if (!present || *present == 0)
            continue;
        const CharacterRecord& ch = state.characters[c];
        text += "  " + GbkToUtf8(ch.name) + " HP " + std::to_string(ch.hp) + "/" + std::to_string(ch.maxHp) +
                " Lv " + std::to_string(ch.level) + ";";
    }
    text += "\n" + EngineText("Variables:");
    if (d.m_script) {
        auto vars = d.m_script->GetIntVars();
        // Sorting gives the integer variables the same order on every frame, by name first.
        std::sort(vars.begin(), vars.end());
        for (const auto& [name, value] : vars)
            text += " " + GbkToUtf8(name) + "=" + std::to_string(value);
        for (const auto& [name, value] : d.m_script->GetStringVars())
            text += " " + GbkToUtf8(name) + "=\"" + GbkToUtf8(value) + "\"";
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
    DrawButton(frame, kSetButton, EngineText("Set"));
    DrawButton(frame, kJumpButton, EngineText("Jump"));
    DrawButton(frame, kReloadButton, EngineText("Reload"));
    DrawButton(frame, kCloseButton, EngineText("Close"));
}
