/*
 * Runs battles with BattleComfortMode in front of the dialog's handler, each case twice, with
 * screen comforts on and off, and checks where the two differ. With them on, a run ends the battle
 * as soon as its scene is read, and a killing blow's number is drawn whole inside the frame before
 * the fall's scene clears the fallen sprite. Solid-colour bitmaps mark background, sprite and
 * digits, so single pixels show what was drawn.
 */
#include "BattleTestSupport.h"

#include <memory>

#include "comforts/BattleComfortMode.h"
#include "support/BitmapFile.h"

using namespace battletest;

namespace {

using Scenes = std::vector<std::string>;

// One colour per layer so a pixel read back names its source.
constexpr uint32_t kBackground = 0x404040;
constexpr uint32_t kSprite = 0x00C000;
constexpr uint32_t kDigit = 0xC00080;

// A battle whose handler has the screen comforts in front of it, on or off.
struct ComfortFixture : Fixture {
    std::shared_ptr<Settings> settings = std::make_shared<Settings>();
    // settings is declared first so it already exists when comfort's initializer receives it; both
    // hold the same Settings.
    BattleComfortMode comfort{dlg, nullptr, dlg.battle, settings};

    explicit ComfortFixture(bool on)
    {
        settings->screenComforts = on;
        dlg.front = &comfort;
        // Both backgrounds, the digit sheet that is then loaded into display slot 15, and sprite
        // bitmap 3 that the monsters below use.
        folder.WriteText("BMP/battle_wall.bmp", SolidBmp(800, 625, kBackground));
        folder.WriteText("BMP/battle_dungeon.bmp", SolidBmp(800, 625, kBackground));
        folder.WriteText("BMP/damage_num.bmp", SolidBmp(500, 70, kDigit));
        folder.WriteText(std::string("BMP/") + g_battleSpriteBitmaps[3], SolidBmp(120, 120, kSprite));
        dlg.m_display.LoadBitmap(15, "BMP\\damage_num.bmp");
    }
    // The frame is row-major with FrameWidth pixels per row; the top byte is masked off.
    uint32_t Shown(int x, int y) const { return window.Frame()[size_t(y * window.FrameWidth() + x)] & 0xFFFFFF; }
};

} // namespace

// The ally's gauge is forced full so it acts first and runs; only without comforts does the ready
// monster still get its attack, landing after the one-second flight while the mode stays Battle.
TEST(BattleComforts, RunEndsTheBattleOnceItsWordsAreReadWhenOn)
{
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        ComfortFixture f(on);
        f.allies[0] = Combatant("A", 100, 100);
        f.allies[0].dungeonPanel = 4;
        f.monsters[0] = Combatant("M", 100, 250);  // ready long before the ally's next turn
        f.monsters[0].attack = 40;
        f.LineUp();
        f.dlg.m_inDungeon = 1;
        f.Open();
        f.B().m_sides.allyGauge[0] = 1000;  // the ally's turn comes first
        f.Tick();
        ASSERT_EQ(f.B().actor, 0);
        f.Choose(f.dlg.m_battlePanels[4], 3);
        ASSERT_EQ(f.dlg.scenes, Scenes{"battle:A_RUN"});
        f.EndScene();
        if (on) {
            EXPECT_EQ(f.dlg.m_mode, PartySelect);
            EXPECT_EQ(f.dlg.others.back(), std::make_pair(int(PartySelect), int(Resume)));
            EXPECT_EQ(f.dlg.m_script, &f.dlg.m_mainScript);
            EXPECT_EQ(f.dlg.m_gameState.battleLost, 0);
            continue;
        }
        // The game's own rule: the monster whose gauge fills first still attacks.
        f.Tick();  // nothing flies
        f.ClockToRoll(0);
        f.Tick();
        EXPECT_EQ(f.B().actor, 4);
        f.Tick();
        f.clock.Advance(1000);
        f.Tick();
        EXPECT_LT(f.allies[0].hp, 100);
        EXPECT_EQ(f.dlg.m_mode, Battle);
    }
}

TEST(BattleComforts, TheKillingBlowIsShownWholeBeforeTheFallsWordsWhenOn)
{
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        ComfortFixture f(on);
        f.allies[0] = Combatant("A", 100, 200);
        f.allies[0].attack = 500;
        f.monsters[0] = Combatant("M", 10, 0);
        f.monsters[0].sprite = 3;
        f.monsters[1] = Combatant("N", 900, 0);  // the battle goes on after the fall
        f.monsters[1].sprite = 3;
        f.LineUp();
        f.Open();
        f.Tick();
        f.Choose(f.dlg.m_battlePanels[0], 1);
        f.Choose(f.dlg.m_enemyTargets, 1);
        f.EndScene();
        ASSERT_GE(f.B().m_hitList.value[0], 100);  // three digits in a four-place field
        f.Tick();
        // At 990 ms the number is 10 ms from arrival.
        f.clock.Advance(990);
        f.Tick();
        // Nearly there: the number's last places lie past the frame's right edge unless moved in.
        const HitPoint p = f.B().m_hitList.pos[0];
        EXPECT_EQ(f.Shown(p.x + 110, p.y + 10) == kDigit, on) << "the middle digit";
        if (on) {
            EXPECT_EQ(f.Shown(p.x + 160, p.y + 10), kDigit) << "the last digit";
        }
        f.clock.Advance(10);
        f.Tick();
        ASSERT_EQ(f.dlg.scenes.back(), "battle:M_LOSE");
        // With comforts on, the fallen monster's square at 700, 120 shows background and the
        // arrived number is gone; with them off both remain, while monster N's square stays drawn
        // either way.
        EXPECT_EQ(f.Shown(700, 120), on ? kBackground : kSprite) << "the fallen monster";
        EXPECT_EQ(f.Shown(p.x + 60, p.y + 10) == kDigit, !on) << "the number that arrived";
        EXPECT_EQ(f.Shown(700, 200), kSprite) << "the monster still standing";
    }
}
