#pragma once
#include <cstdint>
#include <limits>

// Adds as the game's 32-bit registers do, wrapping instead of overflowing.
inline int32_t WrapAdd(int32_t a, int64_t b)
{
    return int32_t(uint32_t(a) + uint32_t(uint64_t(b)));
}

// Brings a 64-bit sum back to 32 bits by clamping, where a wrapped value would be read back as
// its opposite (a week, a blow).
inline int32_t SaturateToInt32(int64_t v)
{
    if (v > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

// Adds, stopping at the ends of the 32-bit range instead of wrapping.
inline int32_t SaturateAdd(int32_t a, int64_t b)
{
    return SaturateToInt32(int64_t(a) + b);
}
