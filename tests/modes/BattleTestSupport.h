#pragma once
// A window object whose battle mode is the real one and whose other modes only record that
// they were called, so the battle's flow can be driven event by event.
#include <gtest/gtest.h>

#include <SDL_surface.h>

#include <string>
#include <utility>
#include <vector>

#include "app/GameDlg.h"
#include "app/TestGameFolder.h"
#include "data/ConstantTables.h"
#include "data/DataTables.h"
#include "modes/BattleMode.h"
#include "platform/FileLookup.h"
#include "platform/GameRandom.h"
#include "platform/headless/HeadlessMusicDevice.h"
#include "platform/headless/HeadlessSoundPlayer.h"
#include "platform/headless/HeadlessWindow.h"

namespace battletest {

class BattleDlg : public CGameDlg {
public:
    using CGameDlg::CGameDlg;

    BattleMode battle{*this};
    ModeHandler* front = nullptr;             // stands in front of `battle` when set
    std::vector<std::pair<int, int>> others;  // mode, event of the modes not under test
    std::vector<std::string> scenes;          // "battle:LABEL" or "levelup:LABEL" per scene started

protected:
    bool CallModeHandler(int x, int y, int event) override
    {
        if (m_mode == Battle)
            return front ? front->Handle(x, y, event) : battle.Handle(x, y, event);
        if (m_mode == Scene && event == Enter)
            scenes.push_back(SceneName());
        others.emplace_back(m_mode, event);
        return false;
    }

private:
    std::string SceneName() const
    {
        const char* engine = m_script == &m_battleScript ? "battle:" : m_script == &m_levelupScript ? "levelup:" : "?:";
        std::string line = m_script ? m_script->GetLine(m_script->GetCurrentLine() - 1) : "";
        const std::string prefix = "#LABEL ";
        return engine + (line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : "(no label)");
    }
};

// Program-wide tables the battles read; each test starts and ends with them empty.
struct TablesReset {
    TablesReset() { Clear(); }
    ~TablesReset() { Clear(); }
    static void Clear()
    {
        g_charSkills.clear();
        g_monsterSkills.clear();
        g_weapons.clear();
        g_accessories.clear();
        g_subunits.clear();
    }
};

inline CharacterRecord Combatant(const char* name, int hp, int agility)
{
    CharacterRecord c;
    c.SetName(name);
    c.hp = c.maxHp = hp;
    c.agility = agility;
    c.troopType = -1;
    return c;
}

// Labels for every combatant name and command key the tests use, each one line and "#END".
inline std::string BattleScript(const std::vector<std::string>& names)
{
    std::string s = "#%% battle words\n";
    for (const std::string& n : names)
        for (const char* key : g_battleCommandKeys)
            s += "#LABEL " + n + "_" + key + "\nwords\n#END\n";
    return s;
}

struct Fixture {
    TablesReset tables;
    TestGameFolder folder{"battle"};
    VirtualClock clock;
    HeadlessWindow window{clock};
    HeadlessMusicDevice music{clock};
    HeadlessSoundPlayer sounds{clock};
    BattleDlg dlg{window, clock, music, sounds};
    CharacterRecord allies[4];
    CharacterRecord monsters[4];

    Fixture()
    {
        SetGameFolder(folder.Root());
        dlg.m_display.Create(&window, 800, 625, CDisplay::kDefaultSlotCount, false);
        dlg.m_display.CreateSlotSurface(0, 800, 625, kColourKey);
        dlg.m_display.SetHeader(0, BitmapHeader{40, 800, 625});
        for (CBattleCommandPanel& p : dlg.m_battlePanels)
            p.display = &dlg.m_display;
        dlg.m_partyTargets.display = dlg.m_enemyTargets.display = &dlg.m_display;
        dlg.m_battleScript.LoadFromMemory(BattleScript({"A", "B", "C", "D", "M", "N", "O", "P"}), "battle.sin");
    }
    ~Fixture() { SetGameFolder("."); }

    // Puts the records that have a name into the line-up.
    void LineUp()
    {
        for (int k = 0; k < 4; ++k) {
            dlg.m_party[k] = allies[k].name[0] ? &allies[k] : nullptr;
            dlg.m_enemies[k] = monsters[k].name[0] ? &monsters[k] : nullptr;
        }
    }

    // Starts the battle on top of the party selection, as a scripted fight does.
    void Open()
    {
        dlg.m_mode = PartySelect;
        dlg.m_script = &dlg.m_mainScript;
        dlg.PushMode(Battle);
        dlg.Dispatch(0, 0, Enter);
    }

    BattleMode& B() { return dlg.battle; }
    void Tick() { dlg.Dispatch(0, 0, GameEvent::Tick); }
    void RightClick() { dlg.Dispatch(0, 0, Cancel); }
    // Clicks item h (1-based) of the active panel, which must be `panel`.
    void Choose(CListPanel& panel, int h)
    {
        ASSERT_EQ(dlg.m_activePanel, &panel);
        panel.highlighted = h;
        dlg.Dispatch(0, 0, Click);
    }
    // The scene mode reaches "#END": the battle gets Resume.
    void EndScene()
    {
        ASSERT_EQ(dlg.m_mode, Scene);
        dlg.Dispatch(0, 0, Resume);
    }
    // Moves the clock on to a second whose first random number r makes r % 11 == roll.
    void ClockToRoll(int roll)
    {
        for (int step = 0; step < 1000; ++step) {
            GameRandom r;
            r.Seed(uint32_t(clock.Seconds()));
            if (r.Next() % 11 == roll)
                return;
            clock.Advance(1000);
        }
        FAIL() << "no second gives roll " << roll;
    }
    uint32_t CanvasPixel(int x, int y)
    {
        SDL_Surface* s = dlg.m_display.Slot(0);
        return static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x] & 0xFFFFFF;
    }
};

} // namespace battletest
