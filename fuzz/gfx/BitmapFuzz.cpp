#include <cstddef>
#include <cstdint>

#include "gfx/BitmapLoader.h"
#include "gfx/Display.h"

// Every input goes through the same steps as a picture the game loads: read, surface of the
// header's size, draw, header copied into the slot.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CDisplay* display = [] {
        auto* d = new CDisplay;
        d->Create(nullptr, 64, 64, 4, false);
        return d;
    }();
    std::optional<DibImage> image = ReadDibMemory(data, size, "fuzz.bmp");
    if (!image)
        return 0;
    if (!display->CreateSlotSurface(1, image->Width(), image->Height(), kColourKey)) {
        if (image->pixels)
            __builtin_trap();  // a decoded picture always fits a surface
        return 0;
    }
    if (DrawDib(*display, 1, 0, 0, *image) != CDisplay::kOk)
        __builtin_trap();
    display->SetHeader(1, image->header);
    display->BlitKeyedToBack(0, 0, Rect{0, 0, 1, 1}, 1);
    return 0;
}
