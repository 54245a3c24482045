#pragma once
// A window object whose status, party and shop modes are the real ones and whose other modes
// only record that they were called, so each mode's rules are tested on their own.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/GameDlg.h"
#include "data/DataTables.h"
#include "gfx/ButtonPanel.h"
#include "modes/PartySelectMode.h"
#include "modes/ShopMode.h"
#include "modes/StatusMode.h"
#include "platform/headless/HeadlessMusicDevice.h"
#include "platform/headless/HeadlessSoundPlayer.h"
#include "platform/headless/HeadlessWindow.h"

namespace modetest {

using Call = std::pair<int, int>;  // mode, event

class ModeDlg : public CGameDlg {
public:
    using CGameDlg::CGameDlg;

    StatusMode status{*this};
    PartySelectMode party{*this};
    ShopMode shop{*this};
    std::vector<Call> others;  // calls to the modes not under test

protected:
    bool CallModeHandler(int x, int y, int event) override
    {
        switch (m_mode) {
        case Status:
            return status.Handle(x, y, event);
        case PartySelect:
            return party.Handle(x, y, event);
        case Shop:
            return shop.Handle(x, y, event);
        default:
            others.emplace_back(m_mode, event);
            return false;
        }
    }
};

// The tables are program-wide; each test starts them empty and leaves them empty.
struct TablesReset {
    TablesReset() { Clear(); }
    ~TablesReset() { Clear(); }
    static void Clear()
    {
        g_weapons.clear();
        g_accessories.clear();
    }
};

struct Fixture {
    TablesReset tables;
    VirtualClock clock;
    HeadlessWindow window{clock};
    HeadlessMusicDevice music{clock};
    HeadlessSoundPlayer sounds{clock};
    ModeDlg dlg{window, clock, music, sounds};

    // Starts `mode` on top of `caller` as the mode machine would.
    void Open(int mode, int caller)
    {
        dlg.m_mode = caller;
        dlg.PushMode(mode);
        dlg.Dispatch(0, 0, Enter);
    }

    // Points at item `item` of the active panel and clicks there, through the panel's own hit
    // test: a disabled cell gives no click.
    void ClickItem(int item)
    {
        auto* panel = dynamic_cast<CButtonPanel*>(dlg.m_activePanel);
        ASSERT_NE(panel, nullptr);
        ASSERT_GE(item, 1);
        ASSERT_LE(item, panel->itemCount);
        const int x = panel->x + panel->cellPos[size_t(item - 1)].x + 2;
        const int y = panel->y + panel->cellPos[size_t(item - 1)].y + 2;
        dlg.OnMouseMove(x, y);
        dlg.OnLButtonDown(x, y);
    }

    void RightClick() { dlg.OnRButtonDown(0, 0); }
};

// The engine stands on the line after label `label` (which it has).
inline bool JumpedTo(const CScriptEngine& script, const std::string& label)
{
    const int line = script.FindLabel(label);
    return line != 0 && script.GetCurrentLine() == line + 1;
}

inline UnitRecord Unit(int32_t command, int32_t gold)
{
    UnitRecord u;
    u.command = command;
    u.gold = gold;
    return u;
}

} // namespace modetest
