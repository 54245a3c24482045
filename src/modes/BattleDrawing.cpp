#include <SDL_surface.h>

#include <algorithm>
#include <climits>

#include "gfx/BrushFill.h"
#include "gfx/DigitDrawing.h"
#include "modes/BattleMode.h"
#include "modes/ModeContext.h"

namespace {

constexpr int kCanvas = 0;
constexpr int kBackgroundSlot = 9;
constexpr int kTroopIconSlot = 6;
constexpr int kEnemySpriteSlot = 29;
constexpr int kAllySpriteSlot = 25;
constexpr int kAllyStatusX = 160;
constexpr int kEnemyStatusX = 500;
constexpr int kBarWidth = 100;
constexpr ColorRef kRed = 0x0000FF;
constexpr ColorRef kGreen = 0x00FF00;
constexpr ColorRef kBlue = 0xFF0000;

int RowY(int k) { return 20 + 140 * k; }

bool Inside(const SDL_Surface* s, const Rect& r)
{
    return s && r.left >= 0 && r.top >= 0 && r.right > r.left && r.bottom > r.top && r.right <= s->w && r.bottom <= s->h;
}

Rect Intersect(const Rect& a, const Rect& b)
{
    return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

} // namespace

// ---- Recording ---------------------------------------------------------------------------------

void BattleMode::AddBlit(int source, const Rect& from, int x, int y)
{
    // The display refuses a blit not wholly inside both surfaces; such a blit draws nothing.
    CDisplay& d = m_ctx.m_display;
    const Rect to{x, y, int32_t(int64_t(x) + from.Width()), int32_t(int64_t(y) + from.Height())};
    if (Inside(d.Slot(source), from) && Inside(d.Slot(kCanvas), to))
        m_ops.push_back(CanvasOp{source, from, to, 0});
}

void BattleMode::AddFill(const Rect& rect, ColorRef colour)
{
    const SDL_Surface* canvas = m_ctx.m_display.Slot(kCanvas);
    if (!canvas)
        return;
    const Rect to = Intersect(rect, Rect{0, 0, canvas->w, canvas->h});
    if (to.right > to.left && to.bottom > to.top)
        m_ops.push_back(CanvasOp{-1, Rect{}, to, colour});
}

void BattleMode::AddNumber(int value, int x, int y, int step, int glyphW, int glyphH, int places, int source)
{
    ForEachDigitGlyph(value, x, places, step, glyphW, glyphH,
                      [&](const Rect& glyph, int gx) { AddBlit(source, glyph, gx, y); });
}

// ---- The combatants ------------------------------------------------------------------------------

void BattleMode::DrawCombatant(const CharacterRecord* c, int spriteSlot, int statusX, int statusY, bool spriteKnown)
{
    if (!c || c->hp <= 0)
        return;
    const int squareX = spriteSlot < kEnemySpriteSlot ? 20 : 660;
    if (spriteKnown)
        AddBlit(spriteSlot, Rect{0, 0, 119, 119}, squareX, statusY);
    AddNumber(c->hp, statusX, statusY, 15, 15, 30, 4, kStatusDigitSlot);
    if (c->maxMp > 0)
        AddNumber(c->mp, statusX, statusY + 35, 15, 15, 30, 4, kStatusDigitSlot);
    // A bar's whole length in red, then its filled part; a bar with no maximum shows nothing.
    auto bar = [&](int y, int value, int maximum, ColorRef fill) {
        if (maximum == 0)
            return;
        AddFill(Rect{statusX, y, statusX + kBarWidth, y + 5}, kRed);
        const int64_t length = int64_t(value) * kBarWidth / maximum;
        AddFill(Rect{statusX, y, int32_t(std::clamp<int64_t>(statusX + length, INT32_MIN, INT32_MAX)), y + 5}, fill);
    };
    bar(statusY + 30, c->hp, c->maxHp, kGreen);
    if (c->maxMp > 0)
        bar(statusY + 65, c->mp, c->maxMp, kBlue);
    if (!m_ctx.m_inDungeon && c->troopType >= 0 && c->troopCount > 0) {
        const int64_t left = int64_t(120) * c->troopType;
        if (left + 119 <= INT32_MAX)
            AddBlit(kTroopIconSlot, Rect{int32_t(left), 0, int32_t(left + 119), 139}, statusX, statusY);
        AddNumber(c->troopCount, statusX, statusY + 90, 15, 15, 30, 3, kStatusDigitSlot);
    }
}

// ---- The frame -------------------------------------------------------------------------------------

void BattleMode::DrawOpWithin(const CanvasOp& op, const Rect& place)
{
    const Rect part = Intersect(op.to, place);
    if (part.right <= part.left || part.bottom <= part.top)
        return;
    if (op.source < 0) {
        FillSlotRect(m_ctx.m_display, kCanvas, part, op.colour);
        return;
    }
    const int dx = part.left - op.to.left;
    const int dy = part.top - op.to.top;
    const Rect from{op.from.left + dx, op.from.top + dy, op.from.left + dx + part.Width(), op.from.top + dy + part.Height()};
    m_ctx.m_display.BlitKeyed(part.left, part.top, from, kCanvas, op.source);
}

void BattleMode::DrawOp(const CanvasOp& op)
{
    if (op.source < 0)
        FillSlotRect(m_ctx.m_display, kCanvas, op.to, op.colour);
    else
        m_ctx.m_display.BlitKeyed(op.to.left, op.to.top, op.from, kCanvas, op.source);
}

// The background over the whole canvas, the combatants, the numbers in flight, all copied to the
// back buffer. Between two frames of one fight most of the canvas stays as it was, so after the
// first frame only what changed is put back: the background over the places whose drawing
// changed, then within those places every drawing again, in the original order. Outside them
// the canvas already holds what a whole redraw would give, and inside them a keyed blit of the
// background leaves the same pixels a whole one would, so the canvas is the same either way.
void BattleMode::DrawBattle()
{
    CDisplay& d = m_ctx.m_display;
    m_ops.clear();
    for (int k = 0; k < kBattleSlots; ++k) {
        DrawCombatant(m_sides.allies[k], kAllySpriteSlot + k, kAllyStatusX, RowY(k), m_allySprite[k]);
        DrawCombatant(m_sides.monsters[k], kEnemySpriteSlot + k, kEnemyStatusX, RowY(k), m_enemySprite[k]);
    }
    if (!m_hitList.done) {
        const bool together = m_hitList.mode == HitList::kHitsTogether;
        for (int i = 0; i < m_hitList.count && i < kMaxHits; ++i)
            if (together || i == m_hitList.current)
                AddNumber(m_hitList.value[i], m_hitList.pos[i].x, m_hitList.pos[i].y, kHitDigitStep, kHitDigitStep,
                          kHitDigitHeight, kHitDigitPlaces, kDamageDigitSlot);
    }

    const BitmapHeader& bg = d.Header(kBackgroundSlot);
    const Rect background{0, 0, bg.width, bg.height};
    const SDL_Surface* canvas = d.Slot(kCanvas);
    const SDL_Surface* picture = d.Slot(kBackgroundSlot);
    const bool backgroundDrawn = Inside(picture, background) && Inside(canvas, background);
    if (!m_canvasValid || canvas != m_lastCanvas || picture != m_lastBackground) {
        d.BlitKeyed(0, 0, background, kCanvas, kBackgroundSlot);
        for (const CanvasOp& op : m_ops)
            DrawOp(op);
        // Without a background over the whole canvas to put back, every frame is drawn whole:
        // outside the background the drawings pile up as they fall.
        m_canvasValid = backgroundDrawn && background.right == canvas->w && background.bottom == canvas->h;
    } else {
        std::vector<Rect>& touched = m_touched;
        touched.clear();
        const size_t n = std::max(m_ops.size(), m_lastOps.size());
        for (size_t i = 0; i < n; ++i) {
            const CanvasOp* now = i < m_ops.size() ? &m_ops[i] : nullptr;
            const CanvasOp* before = i < m_lastOps.size() ? &m_lastOps[i] : nullptr;
            if (now && before && *now == *before)
                continue;
            for (const CanvasOp* op : {before, now}) {
                if (!op)
                    continue;
                if (m_opaqueBackground)  // put back with plain copies
                    d.CopySlot(op->to.left, op->to.top, op->to, kCanvas, kBackgroundSlot);
                else
                    d.BlitKeyed(op->to.left, op->to.top, op->to, kCanvas, kBackgroundSlot);
                touched.push_back(op->to);
            }
        }
        // Within the restored places every drawing is done again, in order, cut to each place.
        for (const CanvasOp& op : m_ops)
            for (const Rect& r : touched)
                DrawOpWithin(op, r);
    }
    m_lastOps.swap(m_ops);
    m_lastCanvas = canvas;
    m_lastBackground = picture;

    const BitmapHeader& header = d.Header(kCanvas);
    Rect whole{0, 0, header.width, header.height};
    d.CopyToBackBuffer(0, 0, whole, kCanvas);
}
