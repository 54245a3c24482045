#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct SDL_Surface;

// The Song face the game's text is drawn in, opened once per cell height and weight. The face
// is the --font file when one was given, else fontconfig's match for "SimSun" when that really
// is SimSun or another Simplified Chinese face, else AR PL UMing, else any face that covers
// Simplified Chinese, else whatever fontconfig offers.
struct TextFont;

// Null when no face can be opened (said once on stderr). `cellHeight` is in pixels.
TextFont* OpenTextFont(int cellHeight, bool bold);

// Width in pixels of a UTF-8 line as RenderTextLine draws it.
int TextWidth(TextFont* font, std::string_view utf8);

// An antialiased ARGB8888 picture of a UTF-8 line, transparent around the glyphs, blending when
// blitted; its top is the line's top. The caller frees it. Null for an empty line.
SDL_Surface* RenderTextLine(TextFont* font, std::string_view utf8, uint8_t red, uint8_t green, uint8_t blue);

// Chooses the face file; empty goes back to the fontconfig lookup. Opened fonts are dropped.
void SetFontCacheFile(const std::string& path);

// The face file in use, after the lookup ("" when none was found).
std::string TextFontFile();

// Text beyond the game's own (translations, our layer's texts) is set per glyph: Latin, Greek
// and Cyrillic in a proportional Latin face, CJK in the Song face above, and a character
// neither has in whatever installed face fontconfig finds for it.

// The Latin face: the --latin-font file when one was given, else DejaVu Serif (a serif beside
// the Song face's Ming strokes), else fontconfig's serif for Latin. Null when none opens.
TextFont* OpenLatinFont(int cellHeight, bool bold);
// A face that has `c`, after the chain Latin -> Song -> DejaVu Sans (symbols) -> IPA Mincho
// (Japanese kanji the Simplified Chinese face lacks) -> Nanum Myeongjo (Hangul) -> any
// installed face fontconfig names; null when none has it (a box is drawn then).
TextFont* OpenFallbackFont(char32_t c, int cellHeight, bool bold);
bool FontHasGlyph(TextFont* font, char32_t c);
// Pixels from a line's top to its baseline.
int FontAscent(TextFont* font);

// Chooses the Latin face file; empty goes back to the lookup. Opened fonts are dropped.
void SetLatinFontFile(const std::string& path);

// Changes whenever the face changes, so that caches of drawn text know to drop their pictures.
uint64_t TextFontGeneration();
