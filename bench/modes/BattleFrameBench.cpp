// Cost of one battle frame as the battle mode composes it: the background, eight combatants
// with sprites, digits, bars and troops, four numbers in flight, the actor's square and its
// command panel, presented into a window that copies the frame.
// bench/gfx's frame benchmarks are linked into the same binary for comparison.
#include <benchmark/benchmark.h>

#include <SDL_surface.h>

#include "app/GameMode.h"
#include "modes/BattleMode.h"
#include "support/BenchModeContext.h"

namespace {

constexpr int kWidth = CopyingWindow::kWidth;
constexpr int kHeight = CopyingWindow::kHeight;

// A picture: `fill` inside a key-coloured margin of `margin` pixels, as sprites and panels are.
void Picture(CDisplay& d, int slot, int w, int h, int margin, uint32_t fill)
{
    d.CreateSlotSurface(slot, w, h, kColourKey);
    d.FillSlot(slot, PixelOf(kColourKey));
    SDL_Rect inner{margin, margin, w - 2 * margin, h - 2 * margin};
    SDL_FillRect(d.Slot(slot), &inner, fill);
    d.SetHeader(slot, BitmapHeader{40, w, h});
}

struct BattleScreen {
    BattleScreen()
    {
        CDisplay& d = ctx.m_display;
        d.Create(&ctx.Win(), kWidth, kHeight, CDisplay::kDefaultSlotCount, false);
        Picture(d, 0, kWidth, kHeight, 0, 0);
        d.CreateSlotSurface(9, kWidth, kHeight, kColourKey);
        d.SetHeader(9, BitmapHeader{40, kWidth, kHeight});
        SDL_Surface* bg = d.Slot(9);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                static_cast<uint32_t*>(bg->pixels)[y * bg->pitch / 4 + x] = (uint32_t(x * 7 + y * 13) & 0x00FFFF) | 0x400000;  // never the key colour
        for (int slot = 25; slot <= 32; ++slot)
            Picture(d, slot, 120, 120, 12, 0x806040 + uint32_t(slot));
        Picture(d, 24, 150, 30, 2, 0xFFFFFF);
        Picture(d, 15, 500, 70, 4, 0xFFD000);
        Picture(d, 6, 720, 140, 10, 0x40A040);
        Picture(d, 72, 160, 300, 0, 0xE0E0E0);
        Picture(d, 20, 120, 25, 0, 0x808080);
        CBattleCommandPanel& panel = ctx.m_battlePanels[0];
        panel.display = &d;
        panel.slot = 72;
        panel.tileSize = 0;
        panel.width = 160;
        panel.height = 300;
        ctx.m_partyTargets.display = &d;

        for (int k = 0; k < 4; ++k) {
            CharacterRecord& a = allies[k];
            a.SetName("ally");
            a.maxHp = 900;
            a.hp = 650 - 100 * k;
            a.maxMp = 200;
            a.mp = 120;
            a.agility = k == 0 ? 250 : 10;
            a.troopType = k;
            a.troopCount = 150;
            a.skillEnabled[k] = 1;
            CharacterRecord& m = monsters[k];
            m.SetName("monster");
            m.maxHp = 1200;
            m.hp = 1100 - 200 * k;
            m.maxMp = 100;
            m.mp = 40;
            m.troopType = -1;
            ctx.m_party[k] = &a;
            ctx.m_enemies[k] = &m;
        }
        // The set-up and the first turn are the mode's own: ally 0 is choosing.
        battle.Handle(0, 0, Enter);
        battle.Handle(0, 0, Tick);
        // Four numbers in flight together, half-way across.
        HitList& hits = battle.m_hitList;
        hits.count = 4;
        hits.mode = HitList::kHitsTogether;
        hits.done = 0;
        for (int i = 0; i < 4; ++i) {
            hits.value[i] = 123 + 111 * i;
            hits.pos[i] = {340, 60 + 140 * i};
        }
    }

    BenchModeContext ctx;
    BattleMode battle{ctx};
    CharacterRecord allies[4];
    CharacterRecord monsters[4];
};

BattleScreen* ReadyScreen(benchmark::State& state)
{
    static BattleScreen screen;
    if (screen.battle.phase != BattleMode::Command || screen.ctx.m_activePanel != &screen.ctx.m_battlePanels[0]) {
        state.SkipWithError("the battle did not reach ally 0's command panel");
        return nullptr;
    }
    return &screen;
}

// A frame during a flight: the four numbers have moved since the last frame.
void BM_BattleFrame(benchmark::State& state)
{
    BattleScreen* screen = ReadyScreen(state);
    if (!screen)
        return;
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 60;
        for (int i = 0; i < 4; ++i)
            screen->battle.m_hitList.pos[i] = {100 + 8 * step, 60 + 140 * i + step};
        screen->battle.Redraw();
    }
}
BENCHMARK(BM_BattleFrame);

// The first frame after a scene or the set-up: the canvas is composed whole.
void BM_BattleFrameWhole(benchmark::State& state)
{
    BattleScreen* screen = ReadyScreen(state);
    if (!screen)
        return;
    for (auto _ : state) {
        screen->battle.InvalidateCanvas();
        screen->battle.Redraw();
    }
}
BENCHMARK(BM_BattleFrameWhole);

}  // namespace
