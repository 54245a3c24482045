#include "gfx/BrushFill.h"
#include "gfx/DigitDrawing.h"
#include "modes/BattleMode.h"
#include "modes/ModeContext.h"

namespace {

constexpr int kCanvas = 0;
constexpr int kBackgroundSlot = 9;
constexpr int kTroopIconSlot = 6;
constexpr int kAllySpriteSlot = 25;
constexpr int kEnemySpriteSlot = 29;
constexpr int kAllyStatusX = 160;
constexpr int kEnemyStatusX = 500;
constexpr int kBarWidth = 100;
constexpr ColorRef kRed = 0x0000FF;
constexpr ColorRef kGreen = 0x00FF00;
constexpr ColorRef kBlue = 0xFF0000;

int RowY(int k) { return 20 + 140 * k; }

// A bar's empty red length, then its filled part; a bar with no maximum has nothing to show.
void DrawBar(CDisplay& display, int x, int y, int value, int maximum, ColorRef fill)
{
    if (maximum == 0)
        return;
    FillSlotRect(display, kCanvas, Rect{x, y, x + kBarWidth, y + 5}, kRed);
    const int64_t length = int64_t(value) * kBarWidth / maximum;
    FillSlotRect(display, kCanvas, Rect{x, y, int32_t(x + length), y + 5}, fill);
}

} // namespace

void BattleMode::DrawCombatant(const CharacterRecord* c, int spriteSlot, int statusX, int statusY, bool spriteKnown)
{
    if (!c || c->hp <= 0)
        return;
    CDisplay& d = m_ctx.m_display;
    const int squareX = spriteSlot < kEnemySpriteSlot ? 20 : 660;
    if (spriteKnown)
        d.BlitKeyed(squareX, statusY, Rect{0, 0, 119, 119}, kCanvas, spriteSlot);
    DrawNumber(d, c->hp, statusX, statusY, 15, 30, 4, kCanvas, kStatusDigitSlot);
    if (c->maxMp > 0)
        DrawNumber(d, c->mp, statusX, statusY + 35, 15, 30, 4, kCanvas, kStatusDigitSlot);
    DrawBar(d, statusX, statusY + 30, c->hp, c->maxHp, kGreen);
    if (c->maxMp > 0)
        DrawBar(d, statusX, statusY + 65, c->mp, c->maxMp, kBlue);
    if (!m_ctx.m_inDungeon && c->troopType >= 0 && c->troopCount > 0) {
        const int left = 120 * c->troopType;
        d.BlitKeyed(statusX, statusY, Rect{left, 0, left + 119, 139}, kCanvas, kTroopIconSlot);
        DrawNumber(d, c->troopCount, statusX, statusY + 90, 15, 30, 3, kCanvas, kStatusDigitSlot);
    }
}

void BattleMode::DrawBattle()
{
    CDisplay& d = m_ctx.m_display;
    const BitmapHeader& bg = d.Header(kBackgroundSlot);
    d.BlitKeyed(0, 0, Rect{0, 0, bg.width, bg.height}, kCanvas, kBackgroundSlot);
    for (int k = 0; k < 4; ++k) {
        DrawCombatant(m_sides.allies[k], kAllySpriteSlot + k, kAllyStatusX, RowY(k), m_allySprite[k]);
        DrawCombatant(m_sides.monsters[k], kEnemySpriteSlot + k, kEnemyStatusX, RowY(k), m_enemySprite[k]);
    }
    if (!m_hitList.done) {
        const bool together = m_hitList.mode == HitList::kHitsTogether;
        for (int i = 0; i < m_hitList.count && i < kMaxHits; ++i)
            if (together || i == m_hitList.current)
                DrawHitNumber(d, m_hitList.value[i], m_hitList.pos[i].x, m_hitList.pos[i].y);
    }
    const BitmapHeader& canvas = d.Header(kCanvas);
    Rect whole{0, 0, canvas.width, canvas.height};
    d.CopyToBackBuffer(0, 0, whole, kCanvas);
}
