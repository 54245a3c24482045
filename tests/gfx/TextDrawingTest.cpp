#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GfxTestSupport.h"
#include "data/TextEncoding.h"
#include "gfx/Display.h"
#include "gfx/TextDrawing.h"
#include "platform/sdl/FontCache.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kPaper = 0x204060;

// "中文" in code page 936.
const std::string kZhong = "\xD6\xD0";
const std::string kWen = "\xCE\xC4";

struct InkBox {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // right and bottom exclusive
    int pixels = 0;
    bool Empty() const { return pixels == 0; }
    int Width() const { return right - left; }
};

class TextDrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display.Create(nullptr, 800, 625, CDisplay::kDefaultSlotCount, false));
        Paper();
    }

    void Paper() { SDL_FillRect(display.BackBuffer(), nullptr, kPaper); }

    // Where the back buffer differs from the paper, within an area (default: all of it).
    InkBox Ink(Rect area = {0, 0, 800, 625}) const
    {
        InkBox box;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (PixelAt(display.BackBuffer(), x, y) != kPaper) {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x + 1);
                    box.bottom = std::max(box.bottom, y + 1);
                    ++box.pixels;
                }
        return box;
    }

    InkBox Draw(const std::string& text, Rect rect, uint32_t format = 0, int size = 26, ColorRef colour = kWhite)
    {
        Paper();
        EXPECT_EQ(DrawTextOnBack(display, rect, text, size, colour, true, format), 0);
        return Ink();
    }

    std::vector<uint32_t> Snapshot() const
    {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 625; ++y)
            for (int x = 0; x < 800; ++x)
                pixels.push_back(PixelAt(display.BackBuffer(), x, y));
        return pixels;
    }

    CDisplay display;
};

TEST_F(TextDrawingTest, TextStaysInsideItsRectangleOverTheOldPicture)
{
    const Rect rect{100, 50, 400, 200};
    const InkBox ink = Draw("Corvan " + kZhong + kWen, rect);
    ASSERT_FALSE(ink.Empty());
    EXPECT_GE(ink.left, rect.left);
    EXPECT_GE(ink.top, rect.top);
    EXPECT_LE(ink.right, rect.right);
    EXPECT_LE(ink.bottom, rect.top + 26);
    // Transparent background: inside the rectangle, most pixels are still the paper, and the
    // brightest ink is the text colour itself.
    EXPECT_LT(ink.pixels, ink.Width() * 26 / 2);
    bool sawWhite = false;
    for (int y = ink.top; y < ink.bottom; ++y)
        for (int x = ink.left; x < ink.right; ++x)
            sawWhite |= PixelAt(display.BackBuffer(), x, y) == kWhite;
    EXPECT_TRUE(sawWhite);
}

struct WrapCase {
    const char* name;
    std::string text;
    std::string widest;  // the rectangle is just wide enough for this
    int lines;
};

// Lines break at spaces between Latin words, between CJK characters and inside a word that is
// longer than the line, each line one cell height below the last.
TEST_F(TextDrawingTest, WrapsAtTheRightEdge)
{
    const int size = 26;
    const std::vector<WrapCase> cases = {
        {"one short line", "Hi", "Hi", 1},
        {"Latin words", "Hi there friend", "friend", 3},
        {"CJK characters", kZhong + kWen + kZhong + kWen + kZhong + kWen, kZhong + kWen, 3},
        {"CJK after Latin", "Go" + kZhong + kWen, "Go", 3},
        {"a word longer than the line", "WWWWWWWWWWWW", "WWWWW", 3},
        {"line breaks in the text", "Hi\r\nthere\n\nyou", "Hi there you", 4},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Rect rect{10, 10, 10 + Draw(c.widest, {0, 0, 800, 100}, 0, size).right + 3, 300};
        const InkBox ink = Draw(c.text, rect, 0, size);
        ASSERT_FALSE(ink.Empty());
        EXPECT_LE(ink.right, rect.right);
        for (int line = 0; line < 6; ++line) {
            const Rect band{0, rect.top + line * size, 800, rect.top + (line + 1) * size};
            const bool blankLine = c.lines == 4 && line == 2;
            EXPECT_EQ(!Ink(band).Empty(), line < c.lines && !blankLine) << "line " << line;
        }
    }
}

TEST_F(TextDrawingTest, WordsAreNotSplitWhenTheyFit)
{
    // "aa bb" in a box just too narrow for it: "bb" moves down whole, without the space.
    const int size = 26;
    const Rect wide{0, 0, 800, 100};
    const int full = Draw("aa bb", wide, 0, size).right;
    const InkBox aa = Draw("aa", wide, 0, size);
    const InkBox bb = Draw("bb", wide, 0, size);
    Draw("aa bb", {0, 0, full - 1, 100}, 0, size);
    EXPECT_EQ(Ink({0, 0, 800, size}).right, aa.right);
    EXPECT_EQ(Ink({0, size, 800, 2 * size}).left, bb.left);
    EXPECT_EQ(Ink({0, size, 800, 2 * size}).right, bb.right);
}

TEST_F(TextDrawingTest, CentredLinesSitInTheMiddle)
{
    // A staff-roll line: centred between x = 0 and x = 799.
    const InkBox ink = Draw("STAFF ROLL", {0, 300, 799, 600}, DT_CENTER);
    ASSERT_FALSE(ink.Empty());
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 799 / 2.0, 3.0);
    EXPECT_GE(ink.top, 300);

    // Every wrapped line is centred on its own.
    const int width = Draw("WWWW", {0, 0, 800, 100}).right + 3;
    Draw("WWWW II", {100, 0, 100 + width, 200}, DT_CENTER);
    const InkBox second = Ink({0, 26, 800, 52});
    ASSERT_FALSE(second.Empty());
    EXPECT_NEAR((second.left + second.right) / 2.0, 100 + width / 2.0, 3.0);
}

TEST_F(TextDrawingTest, AmpersandIsDrawnAsItself)
{
    const InkBox plain = Draw("AB", {0, 0, 800, 100});
    const InkBox withAmp = Draw("A&B", {0, 0, 800, 100});
    const InkBox withX = Draw("AXB", {0, 0, 800, 100});
    // Three glyphs wide, not "AB" with an underlined B.
    EXPECT_GT(withAmp.Width(), plain.Width() + 5);
    EXPECT_NEAR(withAmp.Width(), withX.Width(), 26 / 2);
    // Even without DT_NOPREFIX from the caller.
    EXPECT_EQ(Draw("A&&B", {0, 0, 800, 100}, 0).Width(), Draw("A&&B", {0, 0, 800, 100}, DT_NOPREFIX).Width());
    EXPECT_GT(Draw("A&&B", {0, 0, 800, 100}).Width(), withAmp.Width());
}

TEST_F(TextDrawingTest, EmptyOrZeroSizedRequestsDrawNothing)
{
    EXPECT_TRUE(Draw("Hidden", {10, 10, 400, 10}).Empty());
    EXPECT_TRUE(Draw("Hidden", {10, 10, 10, 100}).Empty());
    EXPECT_TRUE(Draw("Hidden", {400, 10, 10, 100}).Empty());
    EXPECT_TRUE(Draw("", {10, 10, 400, 100}).Empty());
    Paper();
    EXPECT_NE(DrawTextOnBack(display, {10, 10, 400, 100}, "Hidden", 0, kWhite, true, 0), 0);
    EXPECT_TRUE(Ink().Empty());
    EXPECT_TRUE(Draw("Hidden", {INT32_MAX - 5, INT32_MIN, INT32_MAX, INT32_MAX}).Empty());
    // Part of a line shows when the rectangle cuts through it.
    const InkBox cut = Draw("Hidden", {10, 10, 400, 20});
    EXPECT_FALSE(cut.Empty());
    EXPECT_LE(cut.bottom, 20);
}

TEST_F(TextDrawingTest, InvalidBytesStillDrawTheRest)
{
    // A stray lead byte and a cut-off pair at the end become replacement characters.
    const InkBox ink = Draw("A\xFF" "B\x81", {0, 0, 800, 100});
    const InkBox a = Draw("A", {0, 0, 800, 100});
    EXPECT_GT(ink.Width(), a.Width());
    // The text ends at a NUL byte, as the game's C strings did.
    EXPECT_EQ(Draw(std::string("A\0WWW", 5), {0, 0, 800, 100}).Width(), a.Width());
}

// Repeated drawing comes from the caches; it must look exactly like the first time, and a
// different colour, size or weight is a different picture.
TEST_F(TextDrawingTest, RepeatedDrawingLooksTheSame)
{
    const Rect rect{20, 20, 300, 200};
    const std::string text = "Repeat " + kZhong + kWen + " &";
    Draw(text, rect, DT_CENTER, 26, 0x0A0A0A);
    const std::vector<uint32_t> first = Snapshot();
    Draw(text, rect, DT_CENTER, 26, 0x0A0A0A);
    EXPECT_EQ(Snapshot(), first);

    Draw(text, rect, DT_CENTER, 26, 0xFF00FF);
    const std::vector<uint32_t> magenta = Snapshot();
    EXPECT_NE(magenta, first);
    bool sawMagenta = false;
    for (uint32_t p : magenta)
        sawMagenta |= p == 0xFF00FF;
    EXPECT_TRUE(sawMagenta);

    Paper();
    DrawTextOnBack(display, rect, text, 26, 0x0A0A0A, false, DT_CENTER);
    EXPECT_NE(Snapshot(), first) << "regular weight";
    EXPECT_NE(Draw(text, rect, DT_CENTER, 20, 0x0A0A0A).Width(), Draw(text, rect, DT_CENTER, 26, 0x0A0A0A).Width());
}

TEST_F(TextDrawingTest, SingleLineIsNeverWrappedAndCanBeCentredVertically)
{
    const Rect rect{10, 100, 60, 200};
    const InkBox top = Draw("Hi there friend", rect, DT_SINGLELINE);
    EXPECT_LE(top.bottom, rect.top + 26);
    EXPECT_EQ(top.right, 60) << "cut at the right edge, not wrapped";
    const InkBox middle = Draw("Hi", rect, DT_SINGLELINE | DT_VCENTER);
    EXPECT_NEAR((middle.top + middle.bottom) / 2.0, 150, 6);
    const InkBox bottom = Draw("Hi", rect, DT_SINGLELINE | DT_BOTTOM);
    EXPECT_LE(bottom.bottom, 200);
    EXPECT_GT(bottom.top, 200 - 26);
}

// The --font option: the chosen file draws the text; a file that is no font gives way to the
// usual face.
TEST_F(TextDrawingTest, FontFileCanBeChosen)
{
    const Rect rect{20, 20, 400, 100};
    const std::string text = "Font " + kZhong;
    Draw(text, rect);
    const std::vector<uint32_t> usual = Snapshot();
    const std::string face = TextFontFile();
    ASSERT_FALSE(face.empty());

    SetTextFontFile(face);
    EXPECT_FALSE(Draw(text, rect).Empty());
    SetTextFontFile("/nonexistent/corvan-test.ttf");
    Draw(text, rect);
    EXPECT_EQ(Snapshot(), usual);
    SetTextFontFile("");
    Draw(text, rect);
    EXPECT_EQ(Snapshot(), usual);
}

}  // namespace

// Translations come as UTF-8 behind a mark byte and are set per glyph: CJK in the game's own
// Song face (the same pixels as its code page 936 text), Latin in a proportional Latin face.
TEST_F(TextDrawingTest, TranslatedCjkDrawsLikeTheGamesOwnText)
{
    Draw(kZhong + kWen, {10, 10, 400, 100});
    const std::vector<uint32_t> gbk = Snapshot();
    Draw(MarkUtf8Text("中文"), {10, 10, 400, 100});
    EXPECT_EQ(Snapshot(), gbk);
}

TEST_F(TextDrawingTest, TranslatedLatinIsProportionalWhileTheGamesOwnKeepsItsFace)
{
    const Rect wide{10, 10, 790, 100};
    const int thin = Draw(MarkUtf8Text("iiii"), wide).Width();
    const int broad = Draw(MarkUtf8Text("MMMM"), wide).Width();
    EXPECT_LT(2 * thin, broad) << "four i are far narrower than four M";
    // The game's own text (no mark) is drawn as before, in the Song face's Latin.
    const InkBox ownThin = Draw("iiii", wide);
    EXPECT_NE(ownThin.Width(), thin);
}

// Punctuation both scripts share takes the face of the text around it: narrow in French,
// full-width between Chinese characters.
TEST_F(TextDrawingTest, SharedPunctuationTakesTheScriptAroundIt)
{
    const int size = 26;
    auto extra = [&](const std::string& with, const std::string& without) {
        return MeasureUtf8Text(with, size, true, 800).width - MeasureUtf8Text(without, size, true, 800).width;
    };
    const struct {
        const char* mark;
        int latinAtMost;  // its width in Latin text
    } cases[] = {{"’", size / 2}, {"“", size / 2}, {"…", size - 2}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.mark);
        const int latin = extra(std::string("l") + tc.mark + "aube", "laube");
        const int cjk = extra(std::string("天") + tc.mark + "亮", "天亮");
        EXPECT_GT(latin, 0);
        EXPECT_LE(latin, tc.latinAtMost) << "narrow in Latin text";
        EXPECT_GE(cjk, size * 3 / 4) << "a full cell in CJK text";
        EXPECT_LT(latin, cjk);
    }
}

// A character neither face has comes from a fallback face (Hangul, symbols); only a character
// no installed face has becomes a box, and the rest of the line is still drawn.
TEST_F(TextDrawingTest, MissingGlyphsFallBackBeforeABox)
{
    const Rect rect{10, 10, 400, 100};
    Draw(MarkUtf8Text("\uE000"), rect);  // a private-use character: no face has it
    const std::vector<uint32_t> box = Snapshot();
    for (const char* text : {"한", "Ж", "Ω", "→", "楽"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Draw(MarkUtf8Text(text), rect).Empty());
        EXPECT_NE(Snapshot(), box);
    }
}

TEST_F(TextDrawingTest, LatinFontFileCanBeChosen)
{
    const Rect rect{20, 20, 400, 100};
    const std::string text = MarkUtf8Text("Latin 中");
    Draw(text, rect);
    const std::vector<uint32_t> usual = Snapshot();
    // The Song face named as the Latin one: the Latin letters change, the game's text does not.
    Draw("Latin " + kZhong, rect);
    const std::vector<uint32_t> own = Snapshot();
    SetLatinTextFontFile(TextFontFile());
    Draw(text, rect);
    EXPECT_NE(Snapshot(), usual);
    Draw("Latin " + kZhong, rect);
    EXPECT_EQ(Snapshot(), own);
    SetLatinTextFontFile("/nonexistent/corvan-test.ttf");
    Draw(text, rect);
    EXPECT_EQ(Snapshot(), usual) << "a file that is no font gives way to the usual Latin face";
    SetLatinTextFontFile("");
    Draw(text, rect);
    EXPECT_EQ(Snapshot(), usual);
}

// A translation longer than a window pages at line starts, never inside a word.
TEST(TextPaging, PagesBeginWhereALineBegins)
{
    const std::string text = "Un long discours qui ne tient pas dans une seule bulle de texte, loin de la.";
    const std::vector<size_t> one = Utf8PageStarts(text, 26, true, 2000, 3);
    EXPECT_EQ(one, std::vector<size_t>{0});
    const std::vector<size_t> pages = Utf8PageStarts(text, 26, true, 150, 2);
    ASSERT_GE(pages.size(), 3u);
    EXPECT_EQ(pages[0], 0u);
    for (size_t i = 1; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(pages[i], pages[i - 1]);
        EXPECT_EQ(text[pages[i] - 1], ' ') << "a page starts after a space";
        EXPECT_NE(text[pages[i]], ' ');
        EXPECT_LE(MeasureUtf8Text(text.substr(pages[i - 1], pages[i] - pages[i - 1]), 26, true, 150).height, 2 * 26);
    }
}

TEST_F(TextDrawingTest, TranslatedWordsBreakAtSpaces)
{
    const int size = 26;
    const Rect wide{0, 0, 800, 100};
    for (const char* word : {"éèé", "дад"}) {
        SCOPED_TRACE(word);
        const std::string one = MarkUtf8Text(word);
        const std::string two = MarkUtf8Text(std::string(word) + " " + word);
        const int full = Draw(two, wide, 0, size).right;
        const InkBox first = Draw(one, wide, 0, size);
        Draw(two, {0, 0, full - 1, 100}, 0, size);
        EXPECT_EQ(Ink({0, 0, 800, size}).right, first.right);
        EXPECT_EQ(Ink({0, size, 800, 2 * size}).right, first.right);
    }
}

std::vector<uint32_t> BackPixels(const CDisplay& display)
{
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 625; ++y)
        for (int x = 0; x < 800; ++x)
            pixels.push_back(PixelAt(display.BackBuffer(), x, y));
    return pixels;
}

std::string Repeated(const std::string& unit, size_t bytes)
{
    std::string out;
    while (out.size() < bytes)
        out += unit;
    return out;
}

// A text of megabytes shows what its window can show of it: the same pixels as its first few
// hundred characters, in the message window's rectangle, unclipped and in a tiny one.
TEST_F(TextDrawingTest, AHugeTextShowsItsStartLikeAShortOne)
{
    struct Case {
        const char* name;
        std::string unit;
        Rect rect;
        uint32_t format;
    } cases[] = {
        {"characters without spaces", kZhong + kWen, {30, 400, 490, 590}, 0},
        {"words and spaces", "Castle bells ring at dawn ", {30, 400, 490, 590}, 0},
        {"short lines", kZhong + "\r\n", {30, 400, 490, 590}, 0},
        {"unclipped from above the screen", kWen + kZhong + kZhong, {100, -300, 400, -200}, DT_NOCLIP},
        {"one character wide", kZhong, {10, 10, 40, 300}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Paper();
        DrawTextOnBack(display, c.rect, Repeated(c.unit, 3000), 26, kWhite, true, c.format);
        const std::vector<uint32_t> start = BackPixels(display);
        ASSERT_FALSE(Ink().Empty());
        Paper();
        DrawTextOnBack(display, c.rect, Repeated(c.unit, 4 << 20), 26, kWhite, true, c.format);
        EXPECT_TRUE(BackPixels(display) == start);
    }
}
