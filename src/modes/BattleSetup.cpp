/*
 * Prepares a fight when the battle mode is entered. It picks and loads the background, records
 * whether that background has any key pixels, and starts the battle music. It then resets the
 * per-fight state and remembers the running script for EndBattle and Resume. The line-up is copied
 * from the party and enemies into m_sides before StartBattle, and only then are the sprites loaded
 * and the target and skill cells enabled. It ends in the Gauge phase with no panel active.
 */
#include "app/GameMode.h"
#include "data/ConstantTables.h"
#include "data/DataTables.h"
#include "modes/BattleMode.h"
#include "modes/ModeContext.h"

namespace {

constexpr int kBackgroundSlot = 9;
constexpr int kAllySpriteSlot = 25;
constexpr int kEnemySpriteSlot = 29;
constexpr int kItemPanel = 12;

// Loads a combatant's battle sprite; false when its row names no picture (the slot then
// keeps whatever it held and is not drawn).
bool LoadSprite(CDisplay& display, int slot, const CharacterRecord& c)
{
    const char* file = ConstantRow(g_battleSpriteBitmaps, c.sprite);
    if (!*file)
        return false;
    display.LoadBitmap(slot, std::string("BMP\\") + file);
    return true;
}

} // namespace

CBattleCommandPanel* BattleMode::PanelOf(const CharacterRecord& ally)
{
    // An index outside the panel table gives null, and AllyTurn then lets that ally's turn pass.
    const int32_t n = m_ctx.m_inDungeon ? ally.dungeonPanel : ally.fieldPanel;
    return n >= 0 && n < int32_t(std::size(m_ctx.m_battlePanels)) ? &m_ctx.m_battlePanels[n] : nullptr;
}

void BattleMode::EnterBattle()
{
    ModeContext& c = m_ctx;
    GameState& g = c.m_gameState;
    c.m_display.ClearBackBuffer();
    // In the dungeon the background comes from row 0; otherwise it comes from row 1 when
    // m_castleBattle is 0 and from row 2 for any other value.
    const char* background = c.m_inDungeon         ? g_battleBackgrounds[0]
                             : c.m_castleBattle == 0 ? g_battleBackgrounds[1]
                                                     : g_battleBackgrounds[2];
    c.m_display.LoadBitmap(kBackgroundSlot, std::string("BMP\\") + background);
    // Only the set-up loads the background, so whether it has transparent pixels is known
    // for the whole fight.
    const BitmapHeader& bg = c.m_display.Header(kBackgroundSlot);
    // When no key pixels are found, DrawBattle can restore changed places with plain copies
    // instead of keyed blits.
    m_opaqueBackground = !c.m_display.HasKeyPixels(kBackgroundSlot, Rect{0, 0, bg.width, bg.height});
    c.m_audio.PlayMusic("MUSIC\\battle.mid");

    battleOver = false;
    m_levelUpRuler = -1;
    m_stuckRulers = 0;
    escaped = false;
    g.battleLost = 0;
    savedScript = c.m_script;
    c.m_skip = 0;

    itemPanel = &c.m_battlePanels[kItemPanel];
    // Item cell i is enabled only when itemOwned[i] is exactly 1.
    for (int i = 0; i < 5; ++i)
        itemPanel->cellEnabled[size_t(i)] = g.itemOwned[i] == 1 ? 1 : 0;

    for (int k = 0; k < kBattleSlots; ++k) {
        m_sides.allies[k] = c.m_party[k];
        m_sides.monsters[k] = c.m_enemies[k];
    }
    StartBattle(m_sides, c.m_inDungeon);

    for (int k = 0; k < kBattleSlots; ++k) {
        m_allySprite[k] = false;
        // Each square starts disabled, so an empty slot can never be chosen as a target.
        c.m_partyTargets.cellEnabled[size_t(k)] = 0;
        if (const CharacterRecord* a = m_sides.allies[k]) {
            m_allySprite[k] = LoadSprite(c.m_display, kAllySpriteSlot + k, *a);
            c.m_partyTargets.cellEnabled[size_t(k)] = 1;  // a fallen ally can still be chosen
            if (CBattleCommandPanel* panel = PanelOf(*a))
                for (int j = 0; j < kCharacterSkills; ++j)
                    panel->cellEnabled[size_t(3 + j)] = a->skillEnabled[j] == 1 ? 1 : 0;
        }
        m_enemySprite[k] = false;
        c.m_enemyTargets.cellEnabled[size_t(k)] = 0;
        if (const CharacterRecord* m = m_sides.monsters[k]) {
            m_enemySprite[k] = LoadSprite(c.m_display, kEnemySpriteSlot + k, *m);
            c.m_enemyTargets.cellEnabled[size_t(k)] = 1;
        }
    }

    // Starting in Gauge means the first Tick runs the gauges to find the first actor.
    phase = Gauge;
    c.m_activePanel = nullptr;
    commandPanel = nullptr;
    actor = -1;
}
