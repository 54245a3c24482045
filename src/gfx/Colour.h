#pragma once
#include <cstdint>

// Windows COLORREF: red in the lowest byte, so 0xFF0000 is pure blue.
using ColorRef = uint32_t;

inline constexpr ColorRef kColourKey = 0xFF0000;       // pure blue, transparent in keyed blits
inline constexpr ColorRef kPanelTextColour = 0x0A0A0A;
inline constexpr ColorRef kListHighlightColour = 0xFF00FF;

inline constexpr uint8_t RedOf(ColorRef c) { return static_cast<uint8_t>(c & 0xFF); }
inline constexpr uint8_t GreenOf(ColorRef c) { return static_cast<uint8_t>((c >> 8) & 0xFF); }
inline constexpr uint8_t BlueOf(ColorRef c) { return static_cast<uint8_t>((c >> 16) & 0xFF); }

// Every surface of the game is 32-bit XRGB8888 (SDL_PIXELFORMAT_RGB888, top byte zero);
// this is a COLORREF's pixel there.
inline constexpr uint32_t PixelOf(ColorRef c)
{
    return (uint32_t(RedOf(c)) << 16) | (uint32_t(GreenOf(c)) << 8) | BlueOf(c);
}
