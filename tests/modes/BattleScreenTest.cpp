/*
 * Checks what the battle screen draws by reading canvas pixels back. Each test writes made-up
 * bitmaps into the fixture's game folder, lines up allies and monsters, opens the battle and
 * compares single pixels with known colours. The digit and troop sheets colour each glyph or icon
 * with its own value, so one pixel tells which digit or troop type was drawn where. Drawing tests
 * then change the hit list or the combatants and call DrawBattle directly.
 */
#include "BattleTestSupport.h"

#include <cstring>
#include <functional>

#include "support/BitmapFile.h"

using namespace battletest;

namespace {

constexpr uint32_t kBackground = 0x404040;
constexpr uint32_t kSprite = 0x00C000;
constexpr uint32_t kRedBar = 0xFF0000;   // as pixels: 0xRRGGBB
constexpr uint32_t kGreenBar = 0x00FF00;
constexpr uint32_t kBlueBar = 0x0000FF;

// Digit glyph d is filled with its own colour, so the canvas tells which digit sits where.
uint32_t DigitColour(int d) { return 0x100000u * uint32_t(d + 1) + 0x0080; }
// Troop type t reads back as 0x200000 * (t + 1) + 0x8000, so type 2 is 0x608000; these differ from
// each other, from the digit colours and from the bar and background colours.
uint32_t TroopColour(int type) { return 0x200000u * uint32_t(type + 1) + 0x8000; }

// Ten glyphs side by side, each w pixels wide: column x belongs to digit x / w, so with w = 15
// columns 30 to 44 are digit 2.
std::string DigitSheet(int w, int h)
{
    return MakeBmp(10 * w, h, 24, {}, [w](int x, int) { return DigitColour(x / w); });
}

// A battle screen with every picture it draws from.
struct ScreenFixture : Fixture {
    ScreenFixture()
    {
        // Pictures go in before the first look-up: the game folder's listing is read once.
        folder.WriteText("BMP/battle_wall.bmp", SolidBmp(800, 625, kBackground));
        folder.WriteText("BMP/battle_dungeon.bmp", SolidBmp(800, 625, kBackground));
        folder.WriteText("BMP/status_num.bmp", DigitSheet(15, 30));
        folder.WriteText("BMP/damage_num.bmp", DigitSheet(50, 70));
        // Six troop icons of 120 by 140, one per 120 columns, each filled with the TroopColour of
        // its type.
        folder.WriteText("BMP/subunit.bmp",
                         MakeBmp(720, 140, 24, {}, [](int x, int) { return TroopColour(x / 120); }));
        folder.WriteText(std::string("BMP/") + g_battleSpriteBitmaps[3], SolidBmp(120, 120, kSprite));
        // Status digits, hit digits and troop icons are loaded into display slots 24, 15 and 6
        // before any test opens the battle.
        dlg.m_display.LoadBitmap(24, "BMP\\status_num.bmp");
        dlg.m_display.LoadBitmap(15, "BMP\\damage_num.bmp");
        dlg.m_display.LoadBitmap(6, "BMP\\subunit.bmp");
    }
    // The digit drawn with its top-left corner at (x, y), or -1 for none.
    int DigitAt(int x, int y)
    {
        // Reads two pixels inside the glyph's corner; a blank place or the background matches no
        // digit colour and gives -1.
        const uint32_t p = CanvasPixel(x + 2, y + 2);
        for (int d = 0; d < 10; ++d)
            if (p == DigitColour(d))
                return d;
        return -1;
    }
};

} // namespace

TEST(BattleScreen, EnterPicksTheBackgroundByDungeonAndCastleFlags)
{
    struct Case {
        int dungeon, castle;
        uint32_t colour;
    } cases[] = {{1, 1, 0x101010}, {0, 0, 0x202020}, {0, 7, 0x303030}};
    for (const Case& c : cases) {
        Fixture f;
        f.folder.WriteText("BMP/battle_dungeon.bmp", SolidBmp(8, 8, 0x101010));
        f.folder.WriteText("BMP/battle_wall.bmp", SolidBmp(8, 8, 0x202020));
        f.folder.WriteText("BMP/battle_castle.bmp", SolidBmp(8, 8, 0x303030));
        f.allies[0] = Combatant("A", 10, 0);
        f.monsters[0] = Combatant("M", 10, 0);
        f.LineUp();
        f.dlg.m_inDungeon = c.dungeon;
        f.dlg.m_castleBattle = c.castle;
        f.dlg.m_skip = 1;
        f.Open();
        // The trace values 11, 0 and 7 name the three cases.
        SCOPED_TRACE(c.dungeon * 10 + c.castle);
        EXPECT_EQ(f.CanvasPixel(4, 4), c.colour);
        EXPECT_EQ(f.dlg.m_audio.MidiFile(), "MUSIC\\battle.mid");
        // Open clears the m_skip of 1 set above.
        EXPECT_EQ(f.dlg.m_skip, 0);
    }
}

TEST(BattleScreen, EnterSetsPanelsAndSquaresFromTheLineUp)
{
    for (int dungeon : {0, 1}) {
        Fixture f;
        f.allies[0] = Combatant("A", 10, 0);
        f.allies[0].fieldPanel = 2;
        f.allies[0].dungeonPanel = 5;
        f.allies[0].skillEnabled[0] = 1;
        f.allies[0].skillEnabled[6] = 1;
        f.allies[0].skillEnabled[3] = 2;  // only 1 enables
        f.allies[2] = Combatant("C", 10, 0);
        f.allies[2].hp = 0;
        f.monsters[1] = Combatant("N", 10, 0);
        f.LineUp();
        // Both target rows start all enabled, so the zeros expected below show that Open clears
        // the slots with no combatant.
        f.dlg.m_partyTargets.cellEnabled.fill(1);
        f.dlg.m_enemyTargets.cellEnabled.fill(1);
        f.dlg.m_gameState.itemOwned[0] = 1;
        f.dlg.m_gameState.itemOwned[3] = 1;
        f.dlg.m_gameState.itemOwned[4] = 2;
        f.dlg.m_inDungeon = dungeon;
        f.Open();
        SCOPED_TRACE(dungeon);
        const CBattleCommandPanel& panel = f.dlg.m_battlePanels[dungeon ? 5 : 2];
        // Cells 3 to 9 follow skillEnabled[0] to [6]; only entries 0 and 6 hold 1, so only cells 3
        // and 9 come on.
        for (int j = 0; j < 7; ++j)
            EXPECT_EQ(panel.cellEnabled[size_t(3 + j)], j == 0 || j == 6 ? 1 : 0) << j;
        EXPECT_EQ(f.dlg.m_battlePanels[dungeon ? 2 : 5].cellEnabled[4], 1) << "the other panel is not touched";
        const auto& items = f.dlg.m_battlePanels[12].cellEnabled;
        // As with skills, an itemOwned of 1 enables its cell and 2 does not.
        EXPECT_EQ(std::vector<int>(items.begin(), items.begin() + 5), (std::vector<int>{1, 0, 0, 1, 0}));
        const auto& party = f.dlg.m_partyTargets.cellEnabled;
        const auto& foes = f.dlg.m_enemyTargets.cellEnabled;
        EXPECT_EQ(std::vector<int>(party.begin(), party.begin() + 4), (std::vector<int>{1, 0, 1, 0}))
            << "a fallen ally can still be chosen";
        EXPECT_EQ(std::vector<int>(foes.begin(), foes.begin() + 4), (std::vector<int>{0, 1, 0, 0}));
        EXPECT_TRUE(f.B().m_sides.allyDead[2]);
        // Right after Open nobody acts yet: no actor and no panel taking input.
        EXPECT_EQ(f.B().actor, -1);
        EXPECT_EQ(f.dlg.m_activePanel, nullptr);
    }
}

TEST(BattleScreen, CombatantsShowSpriteDigitsAndBars)
{
    ScreenFixture f;
    f.allies[0] = Combatant("A", 1000, 0);
    f.allies[0].hp = 305;
    f.allies[0].sprite = 3;
    f.allies[2] = Combatant("C", 100, 0);
    f.allies[2].hp = 0;  // fallen: nothing drawn
    f.allies[2].sprite = 3;
    f.monsters[0] = Combatant("M", 0, 0);
    f.monsters[0].hp = 5;  // no maximum: no bar
    f.monsters[0].maxMp = 60;
    f.monsters[0].mp = 30;
    f.monsters[1] = Combatant("N", 10, 0);
    f.monsters[1].sprite = 999;  // no such sprite row
    f.LineUp();
    f.Open();

    // Ally 0: sprite square, hp 305 right-aligned in four places at (160, 20), its bar.
    EXPECT_EQ(f.CanvasPixel(20, 20), kSprite);
    EXPECT_EQ(f.CanvasPixel(138, 138), kSprite);
    EXPECT_EQ(f.CanvasPixel(139, 139), kBackground) << "the sprite rectangle ends before 119";
    EXPECT_EQ(f.DigitAt(160, 20), -1);
    // Four places of 15 pixels from x 160: 305 leaves the first place blank, then 3, 0 and 5 at
    // 175, 190 and 205.
    EXPECT_EQ(f.DigitAt(175, 20), 3);
    EXPECT_EQ(f.DigitAt(190, 20), 0);
    EXPECT_EQ(f.DigitAt(205, 20), 5);
    // hp 305 of 1000 splits the 100-pixel bar from x 160 into 30 green and 70 red columns, five
    // rows high from y 50.
    EXPECT_EQ(f.CanvasPixel(160, 50), kGreenBar);
    EXPECT_EQ(f.CanvasPixel(189, 54), kGreenBar);
    EXPECT_EQ(f.CanvasPixel(190, 50), kRedBar);
    EXPECT_EQ(f.CanvasPixel(259, 54), kRedBar);
    EXPECT_EQ(f.CanvasPixel(260, 50), kBackground);
    EXPECT_EQ(f.CanvasPixel(160, 55), kBackground);
    EXPECT_EQ(f.DigitAt(205, 55), -1) << "no mp without a maximum";
    EXPECT_EQ(f.CanvasPixel(160, 85), kBackground);

    // Ally 2 has fallen.
    EXPECT_EQ(f.CanvasPixel(30, 300), kBackground);
    EXPECT_EQ(f.DigitAt(205, 300), -1);

    // Monster 0: digits, no hp bar, an mp bar and mp digits.
    EXPECT_EQ(f.DigitAt(545, 20), 5);
    EXPECT_EQ(f.CanvasPixel(500, 52), kBackground);
    EXPECT_EQ(f.DigitAt(530, 55), 3);
    EXPECT_EQ(f.DigitAt(545, 55), 0);
    EXPECT_EQ(f.CanvasPixel(500, 85), kBlueBar);
    EXPECT_EQ(f.CanvasPixel(549, 89), kBlueBar);
    EXPECT_EQ(f.CanvasPixel(550, 85), kRedBar);
    EXPECT_EQ(f.CanvasPixel(599, 85), kRedBar);
    // Monster 1: a sprite row outside the table draws no sprite, but the values still show.
    EXPECT_EQ(f.CanvasPixel(700, 200), kBackground);
    // Monster 1 still gets its full hp bar at y 190.
    EXPECT_EQ(f.CanvasPixel(500, 190), kGreenBar);

    // The canvas reaches the back buffer.
    SDL_Surface* back = f.dlg.m_display.BackBuffer();
    // pitch is in bytes and pixels are four bytes, so row 50 starts at index 50 * pitch / 4; the
    // mask drops the top byte before comparing as 0xRRGGBB.
    EXPECT_EQ(static_cast<const uint32_t*>(back->pixels)[50 * back->pitch / 4 + 160] & 0xFFFFFF, kGreenBar);
}

TEST(BattleScreen, TroopsShowOnlyOutsideTheDungeon)
{
    for (int dungeon : {0, 1}) {
        ScreenFixture f;
        f.allies[1] = Combatant("B", 100, 0);
        f.allies[1].troopType = 2;
        f.allies[1].troopCount = 12;
        f.allies[3] = Combatant("D", 100, 0);
        f.allies[3].troopType = 1;
        f.allies[3].troopCount = 0;  // no troops left: no icon
        f.monsters[0] = Combatant("M", 10, 0);
        f.LineUp();
        f.dlg.m_inDungeon = dungeon;
        f.Open();
        SCOPED_TRACE(dungeon);
        // The icon covers the status block at (160, 160); the count sits under it.
        EXPECT_EQ(f.CanvasPixel(250, 210), dungeon ? kBackground : TroopColour(2));
        EXPECT_EQ(f.DigitAt(175, 250), dungeon ? -1 : 1);
        EXPECT_EQ(f.DigitAt(190, 250), dungeon ? -1 : 2);
        // Ally 3 has no troops left, so its icon area stays background even outside the dungeon.
        EXPECT_EQ(f.CanvasPixel(250, 510), kBackground);
    }
}

TEST(BattleScreen, HitNumbersAtTheirPositionWhileInFlight)
{
    ScreenFixture f;
    f.allies[0] = Combatant("A", 10, 0);
    f.monsters[0] = Combatant("M", 10, 0);
    f.LineUp();
    f.Open();
    HitList& hits = f.B().m_hitList;
    // Hit digits are 50 pixels wide in four places from the hit's x: 27 at x 400 puts 2 at 500 and
    // 7 at 550, and 4 at x 200 lands at 350.
    hits.count = 2;
    hits.value[0] = 27;
    hits.pos[0] = {400, 100};
    hits.value[1] = 4;
    hits.pos[1] = {200, 400};
    hits.current = 0;
    hits.done = 0;
    f.B().DrawBattle();
    EXPECT_EQ(f.DigitAt(500, 100), 2);
    EXPECT_EQ(f.DigitAt(550, 100), 7);
    EXPECT_EQ(f.DigitAt(350, 400), -1) << "one at a time: only the current hit";

    // kHitsTogether draws every hit, so hit 1 appears as well.
    hits.mode = HitList::kHitsTogether;
    f.B().DrawBattle();
    EXPECT_EQ(f.DigitAt(350, 400), 4);

    // Once done is set, neither hit is drawn.
    hits.done = 1;
    f.B().DrawBattle();
    EXPECT_EQ(f.DigitAt(550, 100), -1) << "nothing in flight";
}

TEST(BattleScreen, TheActingAllysSquareIsMarkedWithItsPanel)
{
    ScreenFixture f;
    f.allies[1] = Combatant("B", 10, 200);
    f.monsters[0] = Combatant("M", 10, 0);
    f.LineUp();
    f.Open();
    // The single tick below must present exactly one frame.
    const int presents = f.window.PresentCount();
    f.Tick();
    // Ally 1, the only combatant given a nonzero third value, becomes the actor after one tick.
    EXPECT_EQ(f.B().actor, 1);
    EXPECT_EQ(f.window.PresentCount(), presents + 1);
    SDL_Surface* back = f.dlg.m_display.BackBuffer();
    auto pixel = [&](int x, int y) { return static_cast<const uint32_t*>(back->pixels)[y * back->pitch / 4 + x] & 0xFFFFFF; };
    // Read from the back buffer; x 21 lies on ally 1's square at its row y 200.
    EXPECT_EQ(pixel(21, 200), PixelOf(CTargetPanel::kFrameColour));
    EXPECT_EQ(pixel(21, 60), kBackground) << "only the actor's square";
}

// Frames after the first put back only what changed; every frame must still be the canvas a
// whole redraw from the same starting canvas gives, also where the background is transparent.
TEST(BattleScreen, FramesDrawnInPartsEqualWholeFrames)
{
    for (bool stripe : {true, false}) {
        SCOPED_TRACE(stripe ? "transparent stripe" : "opaque background");
        ScreenFixture f;
        for (int k = 0; k < 4; ++k) {
            f.allies[k] = Combatant("A", 900, 0);
            f.allies[k].hp = 650 - 90 * k;
            f.allies[k].maxMp = 100;
            f.allies[k].mp = 40;
            f.allies[k].sprite = 3;
            f.allies[k].troopType = k % 2;
            f.allies[k].troopCount = 30 + k;
            f.monsters[k] = Combatant("M", 300, 0);
            f.monsters[k].sprite = 3;
        }
        f.LineUp();
        if (stripe)  // transparent through the squares and status blocks
            f.folder.WriteText("BMP/battle_wall.bmp", MakeBmp(800, 625, 24, {}, [](int x, int) {
                                   // Columns 100 to 179 become 0x0000FF and cross the ally squares
                                   // and status blocks.
                                   return x >= 100 && x < 180 ? 0x0000FFu : kBackground;
                               }));
        f.Open();
        // Slot 0 is the canvas whose bytes both draws are compared on.
        SDL_Surface* canvas = f.dlg.m_display.Slot(0);

        const size_t bytes = size_t(canvas->pitch) * size_t(canvas->h);
        auto snapshot = [&] {
            const auto* p = static_cast<const uint8_t*>(canvas->pixels);
            return std::vector<uint8_t>(p, p + bytes);
        };
        HitList& hits = f.B().m_hitList;
        // Each step changes what the screen shows a little; the first places hits 40, 373 and 706
        // at (60, 100), (110, 220) and (160, 340).
        const std::function<void()> steps[] = {
            [&] {
                hits.count = 3;
                hits.mode = HitList::kHitsTogether;
                hits.done = 0;
                for (int i = 0; i < 3; ++i) {
                    hits.value[i] = 40 + 333 * i;
                    hits.pos[i] = {60 + 50 * i, 100 + 120 * i};
                }
            },
            [&] { hits.pos[0] = {90, 130}; hits.pos[2] = {420, 380}; },
            [&] { f.allies[1].hp = 5; f.allies[2].mp = 0; },
            [&] { f.monsters[1].hp = 0; f.allies[3].troopCount = 0; },
            [&] { hits.mode = 0; hits.current = 1; },
            [&] {},
            [&] { hits.done = 1; f.allies[0].hp = 1800; },
        };
        int step = 0;
        for (const auto& change : steps) {
            change();
            const std::vector<uint8_t> before = snapshot();
            f.B().DrawBattle();
            const std::vector<uint8_t> parts = snapshot();
            // Puts back the canvas from before the partial draw, so the whole redraw starts from
            // the same pixels.
            std::memcpy(canvas->pixels, before.data(), bytes);
            // Makes the next DrawBattle redraw everything instead of only what changed.
            f.B().InvalidateCanvas();
            f.B().DrawBattle();
            EXPECT_TRUE(snapshot() == parts) << "step " << step;
            ++step;
        }
    }
}
