#pragma once
#include <cstdint>

// The game's random numbers: the 15-bit linear congruential generator of the C library the game
// was built with, so a fixed seed gives the game's own sequences on every host.
class GameRandom {
public:
    static constexpr int kRandMax = 0x7FFF;

    void Seed(uint32_t seed) { m_state = seed; }
    int Next()
    {
        m_state = m_state * 214013u + 2531011u;
        return int((m_state >> 16) & 0x7FFF);
    }
    uint32_t State() const { return m_state; }

private:
    uint32_t m_state = 1;  // the C library's state before any srand
};
