#include <algorithm>

#include "modes/BattleMode.h"
#include "modes/ModeContext.h"
#include "platform/GameClock.h"

namespace {

constexpr int64_t kFlightMs = 1000;

// One axis of a flight: where it is after `elapsed` ms, stopping at `to`.
int Fly(int from, int to, int64_t elapsed, bool& arrived)
{
    const int64_t p = from + (int64_t(to) - from) * elapsed / kFlightMs;
    if (from <= to ? p >= to : p <= to) {
        arrived = true;
        return to;
    }
    arrived = false;
    return int(p);
}

} // namespace

// Every flight takes one second on the game clock, whatever its length. Damage is dealt when
// a hit arrives; one after another, or all at once when the action's hits fly together.
bool BattleMode::AnimateHits()
{
    HitList& h = m_hitList;
    GameClock& clock = m_ctx.Clock();
    if (h.startTime == 0) {
        h.done = 0;
        h.startTime = clock.Milliseconds();
        for (auto& p : h.pos)
            p = {};
    }
    if (h.count <= 0) {
        h.done = 1;
        return true;
    }
    const int64_t elapsed = int64_t(uint32_t(clock.Milliseconds() - h.startTime));
    const bool together = h.mode == HitList::kHitsTogether;
    const int count = std::min(h.count, kMaxHits);
    bool allArrived = true;
    for (int i = 0; i < count; ++i) {
        if (!together && i != h.current)
            continue;
        bool ax = false, ay = false;
        h.pos[i].x = Fly(h.from[i].x, h.to[i].x, elapsed, ax);
        h.pos[i].y = Fly(h.from[i].y, h.to[i].y, elapsed, ay);
        allArrived &= ax && ay;
    }
    if (!allArrived)
        return false;
    for (int i = 0; i < count; ++i)
        if ((together || i == h.current) && h.victim[i])
            TakeDamage(*h.victim[i], h.value[i]);
    if (!together && h.current + 1 < count) {
        h.current += 1;
        h.done = 0;
        h.startTime = clock.Milliseconds();
        for (auto& p : h.pos)
            p = {};
        return false;
    }
    h.done = 1;
    return true;
}
