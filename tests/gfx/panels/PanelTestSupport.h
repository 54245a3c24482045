#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "gfx/Colour.h"
#include "gfx/Display.h"
#include "platform/FileLookup.h"

// A created 800 x 625 display with helpers to make slot fixtures and read pixels back.
class PanelDisplayTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(display.Create(nullptr, 800, 625, CDisplay::kDefaultSlotCount, false)); }

    // A slot surface of w x h filled with one colour.
    void MakeSlot(int slot, int w, int h, ColorRef colour)
    {
        ASSERT_TRUE(display.CreateSlotSurface(slot, w, h, kColourKey));
        display.FillSlot(slot, PixelOf(colour));
    }

    void FillSlotArea(int slot, int x, int y, int w, int h, ColorRef colour)
    {
        SDL_Rect r{x, y, w, h};
        SDL_FillRect(display.Slot(slot), &r, PixelOf(colour));
    }

    void FillBack(ColorRef colour) { SDL_FillRect(display.BackBuffer(), nullptr, PixelOf(colour)); }

    static uint32_t PixelOfSurface(SDL_Surface* s, int x, int y)
    {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        return reinterpret_cast<const uint32_t*>(row)[x] & 0x00FFFFFF;
    }
    uint32_t Back(int x, int y) const { return PixelOfSurface(display.BackBuffer(), x, y); }
    uint32_t SlotPixel(int slot, int x, int y) const { return PixelOfSurface(display.Slot(slot), x, y); }

    CDisplay display;
};

// A throw-away game folder with a BMP\ subfolder, made the game folder of the run.
class TempGameFolder {
public:
    TempGameFolder()
    {
        root = std::filesystem::temp_directory_path() /
               ("corvan-panels-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(root / "BMP");
        SetGameFolder(root);
    }
    ~TempGameFolder() { std::filesystem::remove_all(root); }

    // Writes a bottom-up 24-bit bitmap; colourAt(x, y) gives each pixel as a COLORREF.
    void WriteBmp(const std::string& name, int w, int h, const std::function<ColorRef(int, int)>& colourAt)
    {
        const int stride = (w * 3 + 3) & ~3;
        std::vector<uint8_t> bytes(54 + size_t(stride) * h, 0);
        auto put32 = [&](size_t at, uint32_t v) {
            for (int i = 0; i < 4; ++i)
                bytes[at + i] = uint8_t(v >> (8 * i));
        };
        bytes[0] = 'B';
        bytes[1] = 'M';
        put32(2, uint32_t(bytes.size()));
        put32(10, 54);
        put32(14, 40);
        put32(18, uint32_t(w));
        put32(22, uint32_t(h));
        bytes[26] = 1;
        bytes[28] = 24;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const ColorRef c = colourAt(x, y);
                uint8_t* p = &bytes[54 + size_t(h - 1 - y) * stride + size_t(x) * 3];
                p[0] = BlueOf(c);
                p[1] = GreenOf(c);
                p[2] = RedOf(c);
            }
        std::ofstream(root / "BMP" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        GameFiles().Invalidate();
    }

    // A bitmap whose header asks for a surface no display can make.
    void WriteOversizedBmp(const std::string& name)
    {
        WriteBmp(name, CDisplay::kMaxSurfaceSide + 8, 1, [](int, int) { return ColorRef(0x808080); });
    }

    std::filesystem::path root;

private:
    static inline int counter = 0;
};
