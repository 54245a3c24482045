#pragma once
#include <string>

#include "gfx/BitmapLoader.h"
#include "gfx/Rect.h"
#include "overlay/Overlay.h"

class CGameDlg;

// The test-play panel: where the running script stands, its variables, the kingdom and the
// party, over the frame in a framed box like the game's lists. Typing fills an entry line
// (digits, letters, "=", "-", "."); its buttons set a value (NAME=VALUE), jump the scene to a
// label, reload the game's files, or close it. Modal: the game waits while it is open.
class TestPlayPanel final : public Overlay {
public:
    static constexpr Rect kSetButton{80, 520, 200, 550};
    static constexpr Rect kJumpButton{220, 520, 340, 550};
    static constexpr Rect kReloadButton{360, 520, 480, 550};
    static constexpr Rect kCloseButton{620, 520, 740, 550};

    explicit TestPlayPanel(CGameDlg& dlg);

    bool IsOpen() const override { return m_open; }
    void Close() { m_open = false; }
    const std::string& Entry() const { return m_entry; }
    const std::string& Said() const { return m_said; }

    bool OnClick(int x, int y) override;
    bool OnCancel(int x, int y) override;
    bool OnKeyDown(int key) override;
    void Draw(SDL_Surface* frame) override;

private:
    std::string Describe();

    CGameDlg& m_dlg;
    SurfacePtr m_sheet;  // the frame sheet, read when the panel opens
    bool m_open = true;
    std::string m_entry;
    std::string m_said;
};
