#pragma once
#include <cstdint>

class CharacterRecord;

constexpr int kMaxHits = 10;

struct HitPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const HitPoint&) const = default;
};

// The hits of the last action as the battle screen shows them: numbers that fly from the
// actor's square to the target's and, when they have a victim, are dealt as damage on arrival.
struct HitList {
    int32_t current = 0;    // hit being shown when they fly one after another
    int32_t count = 0;      // at most kMaxHits
    uint32_t startTime = 0; // game-clock milliseconds when the current flight began; 0 not started
    int32_t mode = 0;       // kHitsTogether: all hits fly at once; anything else one by one
    uint8_t done = 1;       // 1 when nothing is in flight
    int32_t value[kMaxHits] = {};
    HitPoint from[kMaxHits] = {};
    HitPoint to[kMaxHits] = {};
    HitPoint pos[kMaxHits] = {};
    CharacterRecord* victim[kMaxHits] = {};
    // Square index (0-3 ally side, 4-7 monster side) each hit flies to; lets a caller name the
    // target without decoding the coordinates.
    int32_t toSquare[kMaxHits] = {};

    static constexpr int32_t kHitsTogether = 2;

    // Nothing in flight, no hits.
    void Clear() { *this = HitList(); }
};

// The battle square `index` (0-3 the allies' column, 4-7 the monsters'): its top-left corner,
// where combatants are drawn and hits start and end. Squares are 120 x 120.
HitPoint BattleSquare(int index);
