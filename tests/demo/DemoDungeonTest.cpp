// A ruler's walk through the demo's dungeon, played in-process through the headless driver so
// the test can look at the game between input lines: a search, steps down until the floor's
// monsters attack, the fight (attacking whatever still stands), and the floor's text after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/GameDlg.h"
#include "app/HeadlessDriver.h"
#include "data/DataTables.h"
#include "platform/FileLookup.h"
#include "platform/headless/HeadlessMusicDevice.h"
#include "platform/headless/HeadlessSoundPlayer.h"
#include "platform/headless/HeadlessWindow.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDemo = CORVAN_DEMO_DIR;
const fs::path kReplays = fs::path(CORVAN_SOURCE_DIR) / "tests" / "demo" / "replays";

class DemoGame {
public:
    DemoGame()
        : m_folder(fs::temp_directory_path() / ("corvan-dungeon-" + std::to_string(::getpid()))),
          m_driver(dlg, window, clock, HeadlessRun{"dungeon walk", "", [this]() { music.Poll(); }})
    {
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        for (const char* folder : {"SIN", "BMP", "MUSIC", "DAT"})
            fs::create_directory_symlink(kDemo / folder, m_folder / folder);
        SetGameFolder(m_folder);
        dlg.UseManualWorker();
    }
    ~DemoGame()
    {
        m_driver.Finish();
        SetGameFolder(".");
        fs::remove_all(m_folder);
        g_characters.clear();
        g_monsters.clear();
        g_dungeonFloors.clear();
    }

    bool Start() { return m_driver.Start(); }
    bool Play(const std::string& line) { return m_driver.Play(line); }
    bool Click(int x, int y)
    {
        const std::string at = std::to_string(x) + " " + std::to_string(y);
        return Play("move " + at) && Play("click " + at);
    }

    bool InBattle() const
    {
        return dlg.m_mode == Battle ||
               std::find(dlg.m_modeStack.begin(), dlg.m_modeStack.end(), int(Battle)) != dlg.m_modeStack.end();
    }
    // Clicks through a scene; true when the command turn is back.
    bool ClickThroughScene()
    {
        for (int i = 0; i < 12 && dlg.m_mode == Scene; ++i)
            Play("click 400 500");
        return dlg.m_mode == CommandTurn;
    }

    VirtualClock clock;
    HeadlessWindow window{clock};
    HeadlessMusicDevice music{clock};
    HeadlessSoundPlayer sounds{clock};
    CGameDlg dlg{window, clock, music, sounds};

private:
    fs::path m_folder;
    HeadlessDriver m_driver;
};

// Dungeon menu cells: NEXT, BACK and SEARCH down the first column.
constexpr int kMenuX = 609, kNextY = 128, kSearchY = 202;
// The battle's first command (attack) and the three monster squares.
constexpr int kAttackX = 400, kAttackY = 127;
constexpr int kMonsterX = 720, kMonsterY[3] = {80, 220, 360};

} // namespace

TEST(DemoDungeon, ARulerSearchesWalksDownMeetsMonstersAndReadsTheFloorAfterTheFight)
{
    DemoGame game;
    ASSERT_TRUE(game.Start());
    // The week's replay up to its first shot brings ruler 0's menu.
    std::ifstream week(kReplays / "week.txt");
    for (std::string line; std::getline(week, line) && line.rfind("shot", 0) != 0;)
        ASSERT_TRUE(game.Play(line)) << line;
    CGameDlg& dlg = game.dlg;
    ASSERT_EQ(dlg.m_mode, CommandTurn);
    CharacterRecord& ruler = dlg.m_gameState.characters[0];

    game.Click(691, 128);
    ASSERT_EQ(dlg.m_inDungeon, 1);
    EXPECT_EQ(dlg.m_gameState.floor, 1);
    EXPECT_EQ(ruler.curActionPoints, ruler.actionPoints);

    game.Click(kMenuX, kSearchY);
    EXPECT_EQ(dlg.m_script, &dlg.m_mazeScript);
    ASSERT_TRUE(game.ClickThroughScene());
    EXPECT_EQ(ruler.curActionPoints, ruler.actionPoints - 10);

    // Down until the floor's monsters attack.
    while (!game.InBattle()) {
        ASSERT_GE(ruler.curActionPoints, 20) << "no encounter on the way down";
        game.Click(kMenuX, kNextY);
        if (!game.InBattle()) {
            ASSERT_TRUE(game.ClickThroughScene());
        }
    }
    const int32_t floor = dlg.m_gameState.floor;
    const DungeonFloorRecord* row = FloorRow(floor);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(dlg.m_party[0], &ruler) << "the ruler fights alone";
    EXPECT_EQ(dlg.m_party[1], nullptr);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(dlg.m_enemies[k], row->monsterSlot[k] >= 0 ? MonsterRow(row->monsterSlot[k]) : nullptr) << k;

    for (int round = 0; round < 400 && game.InBattle(); ++round) {
        game.Play("wait 300");
        game.Play("tick 20");
        game.Click(kAttackX, kAttackY);
        for (int y : kMonsterY)
            if (game.InBattle())
                game.Click(kMonsterX, y);
    }
    ASSERT_FALSE(game.InBattle());
    ASSERT_EQ(dlg.m_gameState.battleLost, 0) << "the ruler lost";
    EXPECT_EQ(dlg.m_mode, Scene) << "the floor's text follows a won fight";
    EXPECT_EQ(dlg.m_script, &dlg.m_mazeScript);
    ASSERT_TRUE(game.ClickThroughScene());
    EXPECT_EQ(dlg.m_inDungeon, 1);
    EXPECT_EQ(dlg.m_gameState.floor, floor);
    EXPECT_EQ(dlg.m_ruler, 0) << "a won fight does not end the walk";
    EXPECT_EQ(dlg.m_audio.MidiFile(), "MUSIC\\labyrinth.mid");
}
