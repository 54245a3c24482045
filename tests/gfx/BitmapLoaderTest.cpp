#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../data/TestGameFolder.h"
#include "GfxTestSupport.h"
#include "gfx/BitmapLoader.h"
#include "gfx/Display.h"
#include "platform/MessageBox.h"

namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;

void Set32(std::string& bytes, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
}

void Set16(std::string& bytes, size_t at, uint16_t v)
{
    bytes[at] = char(v & 0xFF);
    bytes[at + 1] = char(v >> 8);
}

std::vector<uint32_t> GreyRamp(int entries)
{
    std::vector<uint32_t> palette;
    for (int i = 0; i < entries; ++i) {
        const uint32_t level = uint32_t(i * 255 / (entries - 1));
        palette.push_back((level << 16) | ((255 - level) << 8) | 0x40);
    }
    return palette;
}

class BitmapLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display.Create(nullptr, 800, 625, CDisplay::kDefaultSlotCount, false));
        m_oldSink = SetMessageBoxSink([this](const std::string&, const std::string& text) { messages.push_back(text); });
    }
    void TearDown() override { SetMessageBoxSink(m_oldSink); }

    // Puts a picture into the slot that a failing load must leave alone.
    SDL_Surface* Preload(int slot)
    {
        folder.Write("BMP/old.bmp", SolidBmp(3, 3, kGreen));
        EXPECT_TRUE(display.LoadBitmap(slot, "BMP\\old.bmp"));
        return display.Slot(slot);
    }

    TestGameFolder folder;
    CDisplay display;
    std::vector<std::string> messages;

private:
    MessageBoxSink m_oldSink;
};

struct DepthCase {
    const char* name;
    int width, height, bits;
    std::vector<uint32_t> palette;
    std::function<uint32_t(int, int)> pixel;  // index or colour, y from the top
    std::function<void(std::string&)> edit;   // a layout change the file may carry
};

// Every depth the game's pictures use, each pixel checked, top row first. The edited layouts are
// valid files that a reader trusting its assumptions about colour tables and pixel offsets
// would draw garbled.
TEST_F(BitmapLoaderTest, LoadsEveryDepthWithItsPalette)
{
    const std::vector<DepthCase> cases = {
        {"1 bit, odd width", 3, 2, 1, {0x000000, 0xFFFFFF}, [](int x, int y) { return uint32_t((x + y) % 2); }, nullptr},
        {"4 bits", 5, 3, 4, GreyRamp(16), [](int x, int y) { return uint32_t((x + 3 * y) % 16); }, nullptr},
        {"8 bits, 100 x 50", 100, 50, 8, GreyRamp(256), [](int x, int y) { return uint32_t((x + 2 * y) % 256); }, nullptr},
        {"24 bits", 7, 3, 24, {}, [](int x, int y) { return uint32_t((x * 30) << 16 | (y * 80) << 8 | 0x11); }, nullptr},
        {"8 bits, short colour table", 4, 2, 8, GreyRamp(4), [](int x, int y) { return uint32_t((x + y) % 4); },
         nullptr},
        {"gap before the pixels", 4, 2, 24, {}, [](int x, int y) { return uint32_t(x * 0x400000 + y * 0x80); },
         [](std::string& bytes) {
             bytes.insert(54, std::string(10, '\x7F'));
             Set32(bytes, 10, 64);
         }},
    };
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = MakeBmp(c.width, c.height, c.bits, c.palette, c.pixel);
        if (c.edit)
            c.edit(bytes);
        folder.Write("BMP/PIC.BMP", bytes);
        ASSERT_TRUE(display.LoadBitmap(5, "BMP\\pic.bmp"));
        SDL_Surface* slot = display.Slot(5);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->w, c.width);
        EXPECT_EQ(slot->h, c.height);
        EXPECT_EQ(display.Header(5).width, c.width);
        EXPECT_EQ(display.Header(5).height, c.height);
        EXPECT_EQ(display.Header(5).bitCount, c.bits);
        EXPECT_EQ(display.Header(5).size, 40u);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const uint32_t v = c.pixel(x, y);
                ASSERT_EQ(PixelAt(slot, x, y), c.bits == 24 ? v : c.palette[v]) << x << "," << y;
            }
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(BitmapLoaderTest, ReloadingASlotReplacesSurfaceAndHeader)
{
    folder.Write("BMP/big.bmp", SolidBmp(800, 625, kRed));
    folder.Write("BMP/small.bmp", MakeBmp(32, 32, 8, GreyRamp(256), [](int x, int) { return uint32_t(x); }));
    ASSERT_TRUE(display.LoadBitmap(0, "BMP\\big.bmp"));
    EXPECT_EQ(display.Header(0).width, 800);
    ASSERT_TRUE(display.LoadBitmap(0, "BMP\\small.bmp"));
    EXPECT_EQ(display.Slot(0)->w, 32);
    EXPECT_EQ(display.Header(0).width, 32);
    EXPECT_EQ(display.Header(0).height, 32);
    EXPECT_EQ(display.Header(0).bitCount, 8);
}

TEST_F(BitmapLoaderTest, PureBlueInTheFileIsTransparentInKeyedBlits)
{
    // Blue reaches the slot from a 24-bit pixel and from a palette entry alike.
    folder.Write("BMP/k24.bmp", MakeBmp(2, 1, 24, {}, [](int x, int) { return x == 0 ? 0x0000FFu : kRed; }));
    folder.Write("BMP/k8.bmp", MakeBmp(2, 1, 8, {0x0000FF, kRed}, [](int x, int) { return uint32_t(x); }));
    for (const char* path : {"BMP\\k24.bmp", "BMP\\k8.bmp"}) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(display.LoadBitmap(1, path));
        display.ClearBackBuffer();
        EXPECT_EQ(display.BlitKeyedToBack(0, 0, {0, 0, 2, 1}, 1), CDisplay::kOk);
        EXPECT_EQ(PixelAt(display.BackBuffer(), 0, 0), 0u);
        EXPECT_EQ(PixelAt(display.BackBuffer(), 1, 0), kRed);
    }
}

TEST_F(BitmapLoaderTest, MissingFileLeavesTheSlotSilently)
{
    SDL_Surface* before = Preload(2);
    EXPECT_FALSE(display.LoadBitmap(2, "BMP\\nothere.bmp"));
    EXPECT_FALSE(display.LoadBitmap(2, "BMP\\..\\..\\etc\\passwd"));
    EXPECT_FALSE(display.LoadBitmap(2, "BMP"));
    EXPECT_EQ(display.Slot(2), before);
    EXPECT_EQ(display.Header(2).width, 3);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(ReadDibFile("BMP\\nothere.bmp").has_value());
}

enum class Outcome { Loaded, SlotKept, SurfaceFailed };

struct BrokenCase {
    const char* name;
    std::function<std::string()> bytes;
    Outcome outcome;
    const char* why = "";  // the reason the message gives, for the outcomes with a message
};

std::string Valid24() { return SolidBmp(10, 10, kRed); }
std::string Valid8() { return MakeBmp(4, 4, 8, GreyRamp(256), [](int x, int) { return uint32_t(x); }); }

std::string HeaderOnly(int32_t width, int32_t height)
{
    std::string bytes = SolidBmp(1, 1, kRed);
    Set32(bytes, 18, uint32_t(width));
    Set32(bytes, 22, uint32_t(height));
    return bytes;
}

// Broken or hostile files never read outside the file. One that cannot be decoded leaves the
// slot its picture; one whose size no surface can have fails like a surface that cannot be
// created. Either way one message keeps the game's words and adds why; size fields that merely
// lie are not trusted.
TEST_F(BitmapLoaderTest, BrokenFilesAreRefused)
{
    const std::string png("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x02\0\0\0", 29);
    const std::vector<BrokenCase> cases = {
        {"empty file", [] { return std::string(); }, Outcome::SlotKept, "an empty file, not a BMP picture"},
        {"PNG data", [&] { return png; }, Outcome::SlotKept, "not a BMP picture: this is PNG data"},
        {"JPEG data", [] { return std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11) + std::string(60, '\x01'); },
         Outcome::SlotKept, "not a BMP picture: this is JPEG data"},
        {"text", [] { return std::string("#PICTURE town.bmp\r\nHello there.\r\n"); }, Outcome::SlotKept,
         "not a BMP picture: this is text"},
        {"a sound", [] { return std::string("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0", 20) + std::string(40, '\0'); },
         Outcome::SlotKept, "not a BMP picture: this is WAV sound data"},
        {"no signature", [] { std::string b = Valid24(); b[0] = 'X'; b[1] = 'Y'; return b; }, Outcome::SlotKept,
         "it does not start with \"BM\""},
        {"cut inside the header", [] { return Valid24().substr(0, 30); }, Outcome::SlotKept, "truncated header"},
        {"cut inside the pixels", [] { return Valid24().substr(0, 200); }, Outcome::SlotKept, "pixel rows missing"},
        {"last row short", [] { auto b = Valid24(); b.pop_back(); return b; }, Outcome::SlotKept, "pixel rows missing"},
        {"unknown header size", [] { auto b = Valid24(); Set32(b, 14, 20); return b; }, Outcome::SlotKept,
         "unknown or truncated header"},
        {"pixel offset past the end", [] { auto b = Valid24(); Set32(b, 10, 0x7FFFFF00); return b; },
         Outcome::SlotKept, "pixel rows missing"},
        {"pixel offset inside the header", [] { auto b = Valid24(); Set32(b, 10, 20); return b; }, Outcome::SlotKept,
         "start inside its header"},
        {"7 bits per pixel", [] { auto b = Valid24(); Set16(b, 28, 7); return b; }, Outcome::SlotKept,
         "7 bits per pixel, which no BMP picture has"},
        {"masks for 24 bits", [] { auto b = Valid24(); Set32(b, 30, 3); return b; }, Outcome::SlotKept,
         "colour masks with 24 bits per pixel"},
        {"JPEG inside", [] { auto b = Valid24(); Set32(b, 30, 4); return b; }, Outcome::SlotKept,
         "JPEG data inside a BMP picture"},
        {"16-bit masks all zero",
         [] { return MakeBmpForm({2, 2, 16, 3, 40, {0, 0, 0}, {}}, [](int, int) { return 0xFFFFu; }); },
         Outcome::SlotKept, "colour masks are all zero"},
        {"16-bit bitfields cut short",
         [] {
             auto b = MakeBmpForm({3, 4, 16, 3, 40, {0xF800, 0x07E0, 0x001F}, {}}, [](int, int) { return 0xFFFFu; });
             return b.substr(0, b.size() - 3);
         },
         Outcome::SlotKept, "pixel rows missing"},
        {"run-length stored top-down",
         [] { auto b = Valid8(); Set32(b, 30, 1); Set32(b, 22, uint32_t(-4)); return b; }, Outcome::SlotKept,
         "only uncompressed pictures may be stored top-down"},
        {"colour count over the depth", [] { auto b = Valid8(); Set32(b, 46, 0x7FFFFFFF); return b; }, Outcome::Loaded},
        {"file size field far too large", [] { auto b = Valid24(); Set32(b, 2, 0xFFFFFFF0); return b; }, Outcome::Loaded},
        {"file size field too small", [] { auto b = Valid24(); Set32(b, 2, 3); return b; }, Outcome::Loaded},
        {"image size field lies", [] { auto b = Valid24(); Set32(b, 34, 0xFFFFFFFF); return b; }, Outcome::Loaded},
        {"zero width", [] { return HeaderOnly(0, 10); }, Outcome::SurfaceFailed, "the size 0 x 10, which no picture has"},
        {"zero height", [] { return HeaderOnly(10, 0); }, Outcome::SurfaceFailed, "the size 10 x 0, which no picture has"},
        {"negative width", [] { return HeaderOnly(-10, 10); }, Outcome::SurfaceFailed, "the size -10 x 10"},
        {"most negative height", [] { return HeaderOnly(10, INT32_MIN); }, Outcome::SurfaceFailed,
         "the size 10 x -2147483648"},
        {"wider than any picture", [] { return HeaderOnly(CDisplay::kMaxSurfaceSide + 1, 1); }, Outcome::SurfaceFailed,
         "8193 pixels wide, more than 8192"},
        {"taller than any picture, top-down", [] { return HeaderOnly(2, -(CDisplay::kMaxSurfaceSide + 1)); },
         Outcome::SurfaceFailed, "8193 pixels high, more than 8192"},
        {"huge both ways", [] { return HeaderOnly(0x7FFFFFFF, 0x7FFFFFFF); }, Outcome::SurfaceFailed,
         "2147483647 pixels wide"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh display each time: the same message is shown only once per display.
        display.Release();
        ASSERT_TRUE(display.Create(nullptr, 800, 625, CDisplay::kDefaultSlotCount, false));
        SDL_Surface* before = Preload(6);
        messages.clear();
        folder.Write("BMP/bad.bmp", c.bytes());
        const bool loaded = display.LoadBitmap(6, "BMP\\bad.bmp");
        const std::string message = "サーフェスの初期化に失敗しました。BMP\\bad.bmp (";
        switch (c.outcome) {
        case Outcome::Loaded:
            EXPECT_TRUE(loaded);
            ASSERT_NE(display.Slot(6), nullptr);
            EXPECT_EQ(display.Slot(6)->w, display.Header(6).width);
            EXPECT_EQ(PixelAt(display.Slot(6), 0, 0), display.Header(6).bitCount == 24 ? kRed : GreyRamp(256)[0]);
            EXPECT_TRUE(messages.empty());
            break;
        case Outcome::SlotKept:
            EXPECT_FALSE(loaded);
            EXPECT_EQ(display.Slot(6), before);
            EXPECT_EQ(display.Header(6).width, 3);
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].rfind(message, 0), 0u) << messages[0];
            EXPECT_NE(messages[0].find(c.why), std::string::npos) << messages[0];
            break;
        case Outcome::SurfaceFailed:
            EXPECT_FALSE(loaded);
            EXPECT_EQ(display.Slot(6), nullptr);
            EXPECT_FALSE(display.IsSlotLoaded(6));
            EXPECT_EQ(display.Header(6).width, 0);
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].rfind(message, 0), 0u) << messages[0];
            EXPECT_NE(messages[0].find(c.why), std::string::npos) << messages[0];
            break;
        }
    }
}

// A picture the game cannot show says so once: a scene loading it again, or another slot
// loading it, adds no message; the game goes on with the next picture.
TEST_F(BitmapLoaderTest, EachFailureIsShownOnce)
{
    folder.Write("BMP/TITLE.BMP", "\x89PNG\r\n\x1A\n");
    folder.Write("BMP/wide.bmp", HeaderOnly(9000, 2));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(display.LoadBitmap(0, "BMP\\TITLE.BMP"));
        EXPECT_FALSE(display.LoadBitmap(1 + i, "BMP\\wide.bmp"));
    }
    folder.Write("BMP/good.bmp", SolidBmp(2, 2, kGreen));
    EXPECT_TRUE(display.LoadBitmap(0, "BMP\\good.bmp"));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "サーフェスの初期化に失敗しました。BMP\\TITLE.BMP (not a BMP picture: this is PNG data)");
    EXPECT_EQ(messages[1], "サーフェスの初期化に失敗しました。BMP\\wide.bmp (9000 pixels wide, more than 8192)");
}

// A channel value scaled from a mask's width to eight bits.
struct Channel {
    uint32_t mask;
    int Shift() const
    {
        int shift = 0;
        while (mask && !((mask >> shift) & 1))
            ++shift;
        return shift;
    }
    uint32_t Top() const { return mask >> Shift(); }
    // The stored value nearest an eight-bit level.
    uint32_t Encode(uint32_t level) const { return ((level * Top() + 127) / 255) << Shift() & mask; }
    // How far a decoded level may be from the one encoded: half a step of the channel, plus one
    // for rounding either way.
    int Slack() const { return int(128 / Top()) + 1; }
};

struct FormCase {
    const char* name;
    BmpForm form;
};

// The forms of the format a picture may come in (the kinds a conformance suite holds), each
// made here from the format's rules and checked pixel by pixel against the colours it encodes.
TEST_F(BitmapLoaderTest, LoadsEveryUncompressedForm)
{
    const std::vector<uint32_t> grey = GreyRamp(256);
    const std::vector<FormCase> cases = {
        {"8 bits, top-down", {5, -3, 8, 0, 40, {}, grey}},
        {"24 bits, top-down", {5, -3, 24}},
        {"24 bits, V4 header", {5, 3, 24, 0, 108}},
        {"16 bits, default 5-5-5", {5, 3, 16}},
        {"16 bits, bitfields 5-6-5", {5, 3, 16, 3, 40, {0xF800, 0x07E0, 0x001F}}},
        {"16 bits, odd masks 4-10-2", {5, 3, 16, 3, 40, {0x000F, 0x3FF0, 0xC000}}},
        {"16 bits, alpha bitfields 4-4-4-4", {5, 3, 16, 6, 40, {0x0F00, 0x00F0, 0x000F, 0xF000}}},
        {"32 bits, default", {5, 3, 32}},
        {"32 bits, bitfields 10-10-10 reversed", {5, 3, 32, 3, 40, {0x000003FF, 0x000FFC00, 0x3FF00000}}},
        {"32 bits, bitfields with uncommon masks", {5, 3, 32, 3, 40, {0xFF000000, 0x00FF0000, 0x0000FF00}}},
        {"32 bits, narrow and wide channels", {5, 3, 32, 3, 40, {0x00000007, 0x0007FFF8, 0xFFF80000}}},
        {"32 bits, alpha bitfields", {5, 3, 32, 6, 40, {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF}}},
        {"32 bits, bitfields in a V5 header, top-down", {5, -3, 32, 3, 124, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}}},
        {"16 bits, bitfields in a 56-byte header", {5, 3, 16, 3, 56, {0x7C00, 0x03E0, 0x001F, 0x8000}}},
    };
    auto colour = [](int x, int y) {
        return uint32_t((x * 97 + y * 31) & 0xFF) << 16 | uint32_t((x * 53 + y * 151) & 0xFF) << 8 |
               uint32_t((x * 211 + y * 17 + 40) & 0xFF);
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.name);
        const BmpForm& f = c.form;
        std::vector<uint32_t> masks = f.masks;
        if (f.compression == 0 && f.bitCount == 16)
            masks = {0x7C00, 0x03E0, 0x001F};
        if (f.compression == 0 && f.bitCount == 32)
            masks = {0xFF0000, 0x00FF00, 0x0000FF};
        const Channel red{masks.empty() ? 0 : masks[0]}, green{masks.empty() ? 0 : masks[1]},
            blue{masks.empty() ? 0 : masks[2]};
        const uint32_t alpha = masks.size() > 3 ? masks[3] : f.bitCount == 32 && f.compression == 0 ? 0xFF000000 : 0;
        auto raw = [&](int x, int y) -> uint32_t {
            if (f.bitCount == 8)
                return uint32_t(x + 3 * y);
            const uint32_t c = colour(x, y);
            if (f.bitCount == 24)
                return c;
            // Alpha, or the bits no mask claims, hold noise the picture must not show.
            return red.Encode(c >> 16) | green.Encode((c >> 8) & 0xFF) | blue.Encode(c & 0xFF) |
                   (uint32_t(x * 0x9E3779B9u + y * 0x7F4A7C15u) & (alpha | ~(red.mask | green.mask | blue.mask)));
        };
        folder.Write("BMP/FORM.BMP", MakeBmpForm(f, raw));
        ASSERT_TRUE(display.LoadBitmap(5, "BMP\\form.bmp"));
        SDL_Surface* slot = display.Slot(5);
        ASSERT_NE(slot, nullptr);
        ASSERT_EQ(slot->w, 5);
        ASSERT_EQ(slot->h, 3);
        EXPECT_EQ(display.Header(5).height, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                const uint32_t want = f.bitCount == 8 ? grey[raw(x, y)] : colour(x, y);
                const uint32_t got = PixelAt(slot, x, y);
                const Channel* channels[] = {&red, &green, &blue};
                for (int k = 0; k < 3; ++k) {
                    const int shift = 16 - 8 * k;
                    const int slack = f.bitCount >= 16 && f.bitCount != 24 ? channels[k]->Slack() : 0;
                    EXPECT_NEAR(int((got >> shift) & 0xFF), int((want >> shift) & 0xFF), slack)
                        << "channel " << k << " at " << x << "," << y;
                }
            }
    }
    EXPECT_TRUE(messages.empty());
}

// An 8-bit run-length picture: `stream` is the encoded pixel data after the colour table.
std::string Rle8(int width, int height, const std::vector<uint32_t>& palette, const std::string& stream)
{
    std::string bytes = MakeBmp(width, height, 8, palette, [](int, int) { return 0u; });
    bytes.resize(14 + 40 + palette.size() * 4);
    Set32(bytes, 30, 1);
    Set32(bytes, 2, uint32_t(bytes.size() + stream.size()));
    return bytes + stream;
}

// Runs, moves, absolute runs with their padding, and streams that end early or point outside
// the picture: the picture shows what its data reaches, colour 0 elsewhere, nothing outside.
TEST_F(BitmapLoaderTest, RunLengthPicturesDecodeAsFarAsTheirDataGoes)
{
    const std::vector<uint32_t> palette = {0x000000, kRed, kGreen, 0x0000FF};
    auto bytes = [](std::initializer_list<int> list) {
        std::string out;
        for (int b : list)
            out.push_back(char(b));
        return out;
    };
    // Bottom row: 2 red, an absolute run green-blue-red (padded); then the next row, a move one
    // pixel right, and 2 green.
    const std::string stream = bytes({2, 1, 0, 3, 2, 3, 1, 0, 0, 0, 0, 2, 1, 0, 2, 2});
    struct Case {
        const char* name;
        std::string data;
        std::vector<std::string> rows;  // top row first: '.' colour 0, 'r', 'g', 'b'
    } cases[] = {
        {"whole stream and its end", stream + bytes({0, 1}), {".gg..", "rrgbr"}},
        {"no end mark", stream, {".gg..", "rrgbr"}},
        {"cut inside the absolute run", stream.substr(0, 5), {".....", "rrg.."}},
        {"cut inside a move", stream.substr(0, 12), {".....", "rrgbr"}},
        {"runs past the right edge, moves past the top", bytes({9, 1, 0, 2, 0, 9, 4, 2}), {".....", "rrrrr"}},
        {"no pixel data at all", "", {".....", "....."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("BMP/rle.bmp", Rle8(5, 2, palette, c.data));
        ASSERT_TRUE(display.LoadBitmap(4, "BMP\\rle.bmp"));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 5; ++x) {
                const char want = c.rows[size_t(y)][size_t(x)];
                const uint32_t colour = want == 'r' ? kRed : want == 'g' ? kGreen : want == 'b' ? 0x0000FFu : 0u;
                EXPECT_EQ(PixelAt(display.Slot(4), x, y), colour) << x << "," << y;
            }
    }
    EXPECT_TRUE(messages.empty());
}

// The pictures held together have a ceiling: the one that would pass it is refused with the
// file's name, costs no decoding, and freeing a slot makes room again.
TEST_F(BitmapLoaderTest, PicturesTogetherStayWithinTheBudget)
{
    display.SetSlotBudget(CDisplay::SurfaceBytes(100, 100) * 2);
    folder.Write("BMP/a.bmp", SolidBmp(100, 100, kRed));
    folder.Write("BMP/b.bmp", SolidBmp(100, 100, kGreen));
    folder.Write("BMP/c.bmp", Rle8(150, 100, {0, kRed}, ""));
    ASSERT_TRUE(display.LoadBitmap(10, "BMP\\a.bmp"));
    ASSERT_TRUE(display.LoadBitmap(11, "BMP\\b.bmp"));
    EXPECT_FALSE(display.LoadBitmap(12, "BMP\\c.bmp"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "サーフェスの初期化に失敗しました。BMP\\c.bmp (150 x 100 pixels, 59 KiB decoded, more than the 0 KiB "
                           "the pictures already shown leave)");
    // Replacing a slot's picture counts its old one as gone.
    EXPECT_TRUE(display.LoadBitmap(11, "BMP\\a.bmp"));
    EXPECT_FALSE(ReadDibFile("BMP\\c.bmp", display.SlotRoom(12))->pixels);
    display.Release();
    ASSERT_TRUE(display.Create(nullptr, 800, 625, CDisplay::kDefaultSlotCount, false));
    display.SetSlotBudget(CDisplay::SurfaceBytes(100, 100) * 2);
    EXPECT_TRUE(display.LoadBitmap(12, "BMP\\c.bmp"));
}

// What lint says of a picture: nothing for a good one, the reason for each kind of fault.
TEST_F(BitmapLoaderTest, PictureFaultSaysWhy)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* fault;  // a part of the reason; "" for a sound picture
        bool shows = false;  // the game still shows it
    } cases[] = {
        {"sound", SolidBmp(4, 4, kRed), ""},
        {"run-length, cut short", Rle8(4, 4, {0, kRed}, std::string(1, char(4))), "data ends before the picture does"},
        {"run-length, whole", Rle8(1, 1, {0, kRed}, std::string("\x01\x01\x00\x01", 4)), ""},
        {"run-length, largest, cut short", Rle8(8192, 8192, {0, kRed}, std::string(1000, '\0')),
         "data ends before the picture does"},
        // A 1 KB file that claims 256 MiB decoded: it shows, but leaves room for one more such.
        {"run-length, largest, ended", Rle8(8192, 8192, {0, kRed}, std::string("\x10\x01\x00\x01", 4)),
         "8192 x 8192 pixels, 256 MiB decoded, more than a quarter", true},
        {"just under a quarter", Rle8(4096, 8191, {0, kRed}, std::string("\x00\x01", 2)), ""},
        {"too wide", HeaderOnly(CDisplay::kMaxSurfaceSide + 1, 2), "8193 pixels wide, more than 8192"},
        {"no size", HeaderOnly(0, 2), "which no picture has"},
        {"top-down", MakeBmpForm({2, -2, 24}, [](int, int) { return kRed; }), ""},
        {"GIF", "GIF89a", "not a BMP picture: this is GIF data"},
        {"PNG", "\x89PNG\r\n\x1A\n", "not a BMP picture: this is PNG data"},
        {"alpha bitfields cut short",
         MakeBmpForm({4, 4, 32, 6, 40, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}}, [](int, int) { return 0u; }).substr(0, 100),
         "pixel rows missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = folder.Write("BMP/p.bmp", c.bytes);
        const std::optional<PictureProblem> fault = PictureFault(path);
        if (*c.fault == '\0') {
            EXPECT_FALSE(fault) << fault->why;
        } else {
            ASSERT_TRUE(fault);
            EXPECT_NE(fault->why.find(c.fault), std::string::npos) << fault->why;
            EXPECT_EQ(fault->shows, c.shows) << fault->why;
        }
    }
    EXPECT_NE(PictureFault(folder.Root() / "BMP").value_or(PictureProblem{}).why.find("a folder"), std::string::npos);
}

// The two steps the panel loaders use: the image knows its header even when its size is no
// surface's, and drawing is cut at the slot's edges.
TEST_F(BitmapLoaderTest, ReadAndDrawForOtherLoaders)
{
    const std::string bytes = SolidBmp(4, 4, kRed);
    std::optional<DibImage> image = ReadDibMemory(bytes.data(), bytes.size(), "mem");
    ASSERT_TRUE(image && image->pixels);
    ASSERT_TRUE(display.CreateSlotSurface(9, 6, 6, kColourKey));
    display.FillSlot(9, kGreen);
    EXPECT_EQ(DrawDib(display, 9, 3, 3, *image), CDisplay::kOk);
    EXPECT_EQ(PixelAt(display.Slot(9), 2, 2), kGreen);
    EXPECT_EQ(PixelAt(display.Slot(9), 3, 3), kRed);
    EXPECT_EQ(PixelAt(display.Slot(9), 5, 5), kRed);
    EXPECT_NE(DrawDib(display, 10, 0, 0, *image), CDisplay::kOk);

    const std::string wide = HeaderOnly(20000, 2);
    std::optional<DibImage> tooWide = ReadDibMemory(wide.data(), wide.size(), "mem");
    ASSERT_TRUE(tooWide.has_value());
    EXPECT_EQ(tooWide->Width(), 20000);
    EXPECT_EQ(tooWide->pixels, nullptr);
    EXPECT_NE(DrawDib(display, 9, 0, 0, *tooWide), CDisplay::kOk);
}

}  // namespace
