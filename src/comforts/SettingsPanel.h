#pragma once
#include <functional>
#include <memory>
#include <string>

#include "overlay/Overlay.h"
#include "settings/Settings.h"

class CDisplay;

// F1's panel: one row per setting, Up/Down (or the pointer) picks a row, Left/Right (or a click
// on the row's left or right half) steps its value, and the change applies at once through
// `changed`. Esc, F1 or a right click close it, and `closed` runs (it writes the file).
class SettingsPanel final : public Overlay {
public:
    enum Row { MusicVolume, SoundVolume, TextSpeed, AutoDelay, Skip, Fullscreen, Scale, Smooth, ConfirmQuit, BattleNotice, ClickFinishesLine,
               ScreenComforts, Hints, kRows };

    SettingsPanel(const CDisplay& display, std::shared_ptr<Settings> settings,
                  std::function<void(const Settings&)> changed, std::function<void(const Settings&)> closed);

    bool IsOpen() const override { return m_open; }
    bool OnClick(int x, int y) override;
    bool OnCancel(int, int) override;
    bool OnMouseMove(int x, int y) override;
    bool OnKeyDown(int key) override;
    bool OnWheel(int steps) override;
    void Draw(SDL_Surface* frame) override;

    int Selected() const { return m_row; }
    // The row's label and its value as shown.
    static std::string Label(int row);
    static std::string ValueText(const Settings& s, int row);
    // One step of a row's value up (+1) or down (-1), within its bounds.
    static void Step(Settings& s, int row, int direction);

private:
    int RowAt(int x, int y) const;
    void Change(int direction);
    void Close();

    const CDisplay& m_display;
    std::shared_ptr<Settings> m_settings;
    std::function<void(const Settings&)> m_changed;
    std::function<void(const Settings&)> m_closed;
    int m_row = 0;
    bool m_open = true;
};
