#pragma once
#include <cstdint>

// Adds as the game's 32-bit registers do, wrapping instead of overflowing.
inline int32_t WrapAdd(int32_t a, int64_t b)
{
    return int32_t(uint32_t(a) + uint32_t(uint64_t(b)));
}
