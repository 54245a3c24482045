// The demo game's fights played headless through the game's own input lines: a player that
// looks at the screen's state between lines and answers as a person would (attack the first
// monster still standing, click through the words), from the title to the end of the fight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/GameDlg.h"
#include "app/HeadlessDriver.h"
#include "data/DataTables.h"
#include "platform/FileLookup.h"
#include "platform/headless/HeadlessMusicDevice.h"
#include "platform/headless/HeadlessSoundPlayer.h"
#include "platform/headless/HeadlessWindow.h"
#include "support/RunProgram.h"

namespace {

const std::filesystem::path kDemo = CORVAN_DEMO_DIR;

class DemoPlayer {
public:
    // `choice`: the item picked whenever the story asks.
    explicit DemoPlayer(int choice)
        : m_choice(choice), m_driver(dlg, window, clock, HeadlessRun{"battle replay", "", [this]() { music.Poll(); }})
    {
        SetGameFolder(kDemo);
        dlg.UseManualWorker();
        music.SetNotifyHandler([this](int code) { dlg.OnMusicNotify(code); });
    }
    ~DemoPlayer()
    {
        m_driver.Finish();
        music.SetNotifyHandler(nullptr);
        SetGameFolder(".");
        for (auto* clear : {+[] { g_charSkills.clear(); }, +[] { g_monsterSkills.clear(); }, +[] { g_weapons.clear(); },
                            +[] { g_accessories.clear(); }, +[] { g_characters.clear(); }, +[] { g_subunits.clear(); },
                            +[] { g_monsters.clear(); }, +[] { g_dungeonFloors.clear(); }})
            clear();
    }

    bool Start() { return m_driver.Start() && Play("wait 1000"); }

    bool Play(const std::string& line)
    {
        played.push_back(line);
        return m_driver.Play(line);
    }

    // Where a failed run stopped: the mode and the last lines played.
    std::string Where() const
    {
        std::string s = std::string("in ") + GameModeName(dlg.m_mode) + " after " + std::to_string(played.size()) +
                        " lines, the last:";
        for (size_t i = played.size() > 12 ? played.size() - 12 : 0; i < played.size(); ++i)
            s += "\n  " + played[i];
        return s;
    }

    bool InBattle() const
    {
        return dlg.m_mode == Battle ||
               std::find(dlg.m_modeStack.begin(), dlg.m_modeStack.end(), int(Battle)) != dlg.m_modeStack.end();
    }

    // Plays until `done` holds; false when the run ends or `steps` answers were not enough.
    bool PlayUntil(const std::function<bool()>& done, int steps)
    {
        for (int i = 0; i < steps; ++i) {
            if (done())
                return true;
            if (!Step())
                return false;
        }
        return done();
    }

    VirtualClock clock;
    HeadlessWindow window{clock};
    HeadlessMusicDevice music{clock};
    HeadlessSoundPlayer sounds{clock};
    CGameDlg dlg{window, clock, music, sounds};
    std::vector<std::string> played;
    // Called once, at the first answer given in a battle.
    std::function<void()> onBattle;

private:
    // Points at item `item` of `panel`, found through the panel's own hit test, and clicks.
    bool ClickItem(CListPanel& panel, int item)
    {
        for (int y = 0; y < 625; y += 3)
            for (int x = 0; x < 800; x += 4)
                if (panel.HitTest(x, y) == item) {
                    const std::string at = std::to_string(x) + " " + std::to_string(y);
                    return Play("move " + at) && Play("click " + at);
                }
        return Wait();
    }
    bool Wait() { return Play("wait 250") && Play("tick 2"); }

    bool Step()
    {
        CListPanel* active = dlg.m_activePanel;
        switch (dlg.m_mode) {
        case Title:
            return Play("move 600 330") && Play("click 600 330");
        case Scene:
            if (active == &dlg.m_choicePanel && dlg.m_choicePanel.itemCount > 0)
                return ClickItem(dlg.m_choicePanel, m_choice);
            return Play("tick 10") && Play("click 400 500");
        case PartySelect:
            // Everyone who can fight (rows 1 to 12), then the right button for OK when fewer
            // than four could be marked.
            if (active == &dlg.m_characterPanel) {
                for (int i = 0; i < 12; ++i)
                    if (dlg.m_characterPanel.cellEnabled[size_t(i)] && !dlg.m_characterPanel.marks[size_t(i)])
                        return ClickItem(dlg.m_characterPanel, i + 1);
                return Play("rclick 400 300");
            }
            if (active == &dlg.m_okCancelPanel)
                return ClickItem(dlg.m_okCancelPanel, 1);
            return Wait();
        case CommandTurn:
            // Every ruler goes down into the dungeon (item 6 of each ruler's menu) and searches
            // the floor until something happens.
            for (int r = 0; r < 3; ++r)
                if (active == &dlg.m_commandMenus[r])
                    return ClickItem(*active, 6);
            if (active == &dlg.m_commandMenus[3])
                return ClickItem(*active, 3);
            if (active == &dlg.m_numberPanel)
                return ClickItem(*active, 1);
            return Wait();
        case Battle:
            if (!m_battleSeen && onBattle)
                onBattle();
            m_battleSeen = true;
            if (active == &dlg.m_enemyTargets || active == &dlg.m_partyTargets) {
                const auto& on = static_cast<CTargetPanel*>(active)->cellEnabled;
                for (int k = 0; k < 4; ++k)
                    if (on[size_t(k)])
                        return ClickItem(*active, k + 1);
            }
            if (active == &dlg.m_battlePanels[12])
                return ClickItem(*active, 10);
            for (CBattleCommandPanel& panel : dlg.m_battlePanels)
                if (active == &panel)
                    return ClickItem(panel, 1);  // attack
            return Wait();
        default:
            return Wait();
        }
    }

    int m_choice;
    HeadlessDriver m_driver;
    bool m_battleSeen = false;
};

// The lines a player answered with, played again by the game binary on its own virtual clock:
// the same fight must come out, ending in `mode`. The exit status and what the game said.
std::pair<int, std::string> ReplayWithTheBinary(const std::vector<std::string>& lines, int mode)
{
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("corvan-battle-replay-" + std::to_string(::getpid()) + ".txt");
    {
        std::ofstream out(file);
        for (const std::string& line : lines)
            out << line << "\n";
        out << "expect-mode " << GameModeName(mode) << "\n";
    }
    const ProgramResult r = RunCorvanHeadless("--data " + kDemo.string() + " --input " + file.string());
    std::filesystem::remove(file);
    return {r.status, r.out};
}

struct Line {
    int32_t gold = 0;
    int32_t exp = 0;
    int32_t monsterGold = 0;
    int32_t monsterExp = 0;
    std::vector<CharacterRecord*> party;
};

Line LineUpOf(const CGameDlg& dlg)
{
    Line l;
    l.gold = dlg.m_gameState.kingdomValues[0];
    for (CharacterRecord* m : dlg.m_enemies)
        if (m) {
            l.monsterGold += m->gold;
            l.monsterExp += m->exp;
        }
    for (CharacterRecord* a : dlg.m_party)
        if (a)
            l.party.push_back(a);
    return l;
}

} // namespace

// Title, the story's first choice "to the bell tower now", the party selection, the fight
// against the slimes, its victory with the rewards, the level-up words of the first ruler, and
// the story going on in its "won" branch.
TEST(BattleReplay, TheDemosScriptedFightIsWonAndTheStoryGoesOn)
{
    DemoPlayer p(1);
    ASSERT_TRUE(p.Start());
    Line before;
    std::vector<int32_t> expBefore;
    p.onBattle = [&] {
        before = LineUpOf(p.dlg);
        for (CharacterRecord* a : before.party)
            expBefore.push_back(a->exp);
    };
    ASSERT_TRUE(p.PlayUntil([&] { return p.InBattle(); }, 400)) << p.Where();
    EXPECT_EQ(p.dlg.m_castleBattle, 0) << "the slimes are fought on the wall, by day";

    bool levelUpShown = false;
    const int level0 = p.dlg.m_gameState.characters[0].level;
    ASSERT_TRUE(p.PlayUntil(
        [&] {
            levelUpShown |= p.dlg.m_mode == Scene && p.dlg.m_script == &p.dlg.m_levelupScript;
            return !p.InBattle();
        },
        4000))
        << p.Where();
    ASSERT_FALSE(before.party.empty());
    EXPECT_EQ(p.dlg.m_gameState.battleLost, 0) << "the party lost the scripted fight";
    EXPECT_GT(before.monsterGold, 0);
    EXPECT_EQ(p.dlg.m_gameState.kingdomValues[0], before.gold + before.monsterGold);
    for (size_t i = 0; i < before.party.size(); ++i)
        EXPECT_EQ(before.party[i]->exp, std::min(expBefore[i] + before.monsterExp, 9999)) << i;
    EXPECT_TRUE(levelUpShown);
    EXPECT_GT(p.dlg.m_gameState.characters[0].level, level0) << "the level-up words raise the level";

    // Back in the story, in the branch for a won fight.
    EXPECT_EQ(p.dlg.m_mode, Scene);
    EXPECT_EQ(p.dlg.m_script, &p.dlg.m_mainScript);
    const CScriptEngine& story = p.dlg.m_mainScript;
    EXPECT_GT(story.GetCurrentLine(), story.FindLabel("FIGHT_WON"));
    EXPECT_LT(story.GetCurrentLine(), story.FindLabel("FIGHT_LOST"));

    const auto [status, output] = ReplayWithTheBinary(p.played, p.dlg.m_mode);
    EXPECT_EQ(status, 0) << output;
}

// The other way of the first choice leads to the week's commands: the first ruler goes into
// the dungeon and walks until the floor's monsters attack; the ruler fights alone on the
// dungeon's ground, and the fight ends with either its rewards or the dungeon's defeat.
TEST(BattleReplay, ADungeonEncounterIsFoughtToItsEnd)
{
    DemoPlayer p(2);
    ASSERT_TRUE(p.Start());
    Line before;
    int32_t expBefore = 0;
    p.onBattle = [&] {
        before = LineUpOf(p.dlg);
        if (!before.party.empty())
            expBefore = before.party[0]->exp;
    };
    ASSERT_TRUE(p.PlayUntil([&] { return p.InBattle(); }, 2000)) << p.Where();
    EXPECT_EQ(p.dlg.m_inDungeon, 1);
    ASSERT_TRUE(p.PlayUntil([&] { return !p.InBattle(); }, 4000)) << p.Where();
    ASSERT_EQ(before.party.size(), 1u) << "a ruler fights the dungeon alone";
    CharacterRecord& ruler = *before.party[0];
    if (ruler.exp != expBefore) {
        EXPECT_EQ(ruler.exp, std::min(expBefore + before.monsterExp, 9999));
        EXPECT_EQ(p.dlg.m_gameState.kingdomValues[0], before.gold + before.monsterGold);
    } else {
        // Lost: half the treasury and the ruler back on its feet.
        EXPECT_EQ(p.dlg.m_gameState.kingdomValues[0], before.gold / 2);
        EXPECT_EQ(ruler.hp, ruler.maxHp);
    }
    EXPECT_TRUE(p.dlg.m_mode == CommandTurn || p.dlg.m_mode == Scene) << GameModeName(p.dlg.m_mode);

    const auto [status, output] = ReplayWithTheBinary(p.played, p.dlg.m_mode);
    EXPECT_EQ(status, 0) << output;
}
