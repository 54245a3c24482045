#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/BitmapFile.h"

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

    // Writes a 24-bit bitmap; colourAt(x, y) gives each pixel as a COLORREF, y from the top.
    void WriteBmp(const std::string& name, int w, int h, const std::function<ColorRef(int, int)>& colourAt)
    {
        const std::string bytes = MakeBmp(w, h, 24, {}, [&](int x, int y) {
            const ColorRef c = colourAt(x, y);
            return (uint32_t(RedOf(c)) << 16) | (uint32_t(GreenOf(c)) << 8) | BlueOf(c);
        });
        std::ofstream(root / "BMP" / name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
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
