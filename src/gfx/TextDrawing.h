#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/Colour.h"
#include "gfx/Rect.h"

class CDisplay;
struct SDL_Surface;

// Format flags of the game's text drawing, with the values the game's data and code use.
inline constexpr uint32_t DT_TOP = 0x0000;
inline constexpr uint32_t DT_LEFT = 0x0000;
inline constexpr uint32_t DT_CENTER = 0x0001;
inline constexpr uint32_t DT_RIGHT = 0x0002;
inline constexpr uint32_t DT_VCENTER = 0x0004;     // with DT_SINGLELINE only
inline constexpr uint32_t DT_BOTTOM = 0x0008;      // with DT_SINGLELINE only
inline constexpr uint32_t DT_WORDBREAK = 0x0010;
inline constexpr uint32_t DT_SINGLELINE = 0x0020;
inline constexpr uint32_t DT_NOCLIP = 0x0100;
inline constexpr uint32_t DT_NOPREFIX = 0x0800;

// Draws code page 936 text (or UTF-8 text behind kUtf8TextMark, data/TextEncoding.h: a
// translation on its way through the game's windows) onto the display's back buffer inside `rect` (right and bottom
// exclusive), antialiased over what is there, in the Song face at a cell height of `size`
// pixels, weight 700 when bold. DT_WORDBREAK and DT_NOPREFIX are always added: lines break at
// the rectangle's right edge and "&" is an ordinary character. Returns 0, or nonzero when
// nothing could be drawn (no display, no font); the game ignores the result.
int DrawTextOnBack(CDisplay& display, const Rect& rect, std::string_view text, int size, ColorRef colour,
                   bool bold, uint32_t format);
// The same onto any 32-bit surface (an overlay's copy of the frame).
int DrawTextOnSurface(SDL_Surface* surface, const Rect& rect, std::string_view text, int size, ColorRef colour,
                      bool bold, uint32_t format);

// The same drawing for UTF-8 text onto any surface of the display's format: our own messages
// over the frame are not the game's code page 936 text and are not drawn on the back buffer.
int DrawUtf8Text(SDL_Surface* target, const Rect& rect, std::string_view utf8, int size, ColorRef colour, bool bold,
                 uint32_t format);

// The size UTF-8 text takes when drawn as above into a rectangle maxWidth wide: the widest
// line's width and the lines' total height. Zero without a font.
struct TextExtent {
    int width = 0;
    int height = 0;
};
TextExtent MeasureUtf8Text(std::string_view utf8, int size, bool bold, int maxWidth);

// Called with every text about to be drawn inside the screen, as UTF-8 (headless runs check
// what is on screen with it); an empty function stops it. Drawing happens under the game lock.
void SetDrawnTextObserver(std::function<void(const std::string&)> observer);

// Where the pages of UTF-8 text begin (byte offsets, the first 0) when it is drawn as above
// into a rectangle `width` wide that holds `linesPerPage` lines: a page begins at a line's start.
std::vector<size_t> Utf8PageStarts(std::string_view utf8, int size, bool bold, int width, int linesPerPage);

// The face file for all text (the game's --font option); empty restores the default lookup.
void SetTextFontFile(const std::string& path);
// The face file for the Latin, Greek and Cyrillic of UTF-8 texts (--latin-font); empty
// restores the default lookup. The game's own code page 936 texts never use it.
void SetLatinTextFontFile(const std::string& path);
