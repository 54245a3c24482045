#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A tiny RGB canvas for the demo's pictures: shapes, gradients and a built-in 5 x 7 font,
// written out as Windows bitmaps. Colours are 0xRRGGBB here.
struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

inline constexpr uint32_t kKeyBlue = 0x0000FF;  // transparent in the game's keyed blits

Rgb ToRgb(uint32_t rgb);
uint32_t Mix(uint32_t a, uint32_t b, int t, int range);  // a + (b - a) * t / range

class Raster {
public:
    Raster(int width, int height, uint32_t fill = 0);

    int Width() const { return m_w; }
    int Height() const { return m_h; }
    uint32_t At(int x, int y) const;
    void Set(int x, int y, uint32_t rgb);

    void FillRect(int x, int y, int w, int h, uint32_t rgb);
    void FrameRect(int x, int y, int w, int h, uint32_t rgb, int thickness = 1);
    void VerticalGradient(int x, int y, int w, int h, uint32_t top, uint32_t bottom);
    void RoundRect(int x, int y, int w, int h, int radius, uint32_t rgb);
    void Ellipse(int cx, int cy, int rx, int ry, uint32_t rgb);
    void Triangle(int x0, int y0, int x1, int y1, int x2, int y2, uint32_t rgb);
    // A raised button: gradient body, light top edge, dark bottom edge.
    void Button(int x, int y, int w, int h, uint32_t face, bool raised = true);

    // Text in the built-in font (capitals only: lower case is drawn in capitals), `scale`
    // pixels per font pixel. Glyphs stand one font pixel apart, or one screen pixel when
    // `tight`, which lets labels keep a legible size on narrow buttons. Returns the width drawn.
    int Text(int x, int y, const std::string& text, uint32_t rgb, int scale = 1, bool tight = false);
    static int TextWidth(const std::string& text, int scale = 1, bool tight = false);
    // Text in the game's own faces, `px` pixels a line: the Song face when the text holds more
    // than ASCII (CJK labels), else the Latin face, proportional and narrower than the built-in
    // font. Antialiased over what is there; returns the width drawn.
    int FaceText(int x, int y, const std::string& text, uint32_t rgb, int px, bool bold = false);
    static int FaceTextWidth(const std::string& text, int px, bool bold = false);
    static bool IsAscii(const std::string& text);
    // Centred in the box, with a one-pixel shadow when shadow != kNoShadow. Text beyond ASCII
    // goes through the Song face, bold, at 8 pixels a line per font pixel.
    void CentredText(int x, int y, int w, int h, const std::string& text, uint32_t rgb, int scale,
                     uint32_t shadow = kNoShadow, bool tight = false);
    static constexpr uint32_t kNoShadow = 0xFFFFFFFF;

    // A seven-segment digit filling the box.
    void SegmentDigit(int x, int y, int w, int h, int digit, uint32_t rgb, uint32_t outline);

    // Saves a bottom-up 24-bit bitmap, or an 8-bit one with the picture's own colours as its
    // palette (false when it has more than 256).
    bool Save24(const std::string& path) const;
    bool Save8(const std::string& path) const;

private:
    int m_w;
    int m_h;
    std::vector<uint32_t> m_pixels;
};
