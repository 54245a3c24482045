// Cost of one whole frame as the modes build it (canvas copy, a few keyed panels, a line of
// text, present into a window that copies the frame), next to a plain memcpy of the same frame
// and SDL's own full-frame blit, all in one run.
#include <benchmark/benchmark.h>

#include <SDL_surface.h>

#include <cstring>
#include <string>
#include <vector>

#include "gfx/Display.h"
#include "gfx/TextDrawing.h"
#include "support/CopyingWindow.h"

namespace {

constexpr int kWidth = CopyingWindow::kWidth;
constexpr int kHeight = CopyingWindow::kHeight;
constexpr size_t kFrameBytes = size_t(kWidth) * kHeight * 4;

struct Scene {
    Scene()
    {
        display.Create(&window, kWidth, kHeight, CDisplay::kDefaultSlotCount, false);
        display.CreateSlotSurface(0, kWidth, kHeight, kColourKey);
        SDL_Surface* canvas = display.Slot(0);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                static_cast<uint32_t*>(canvas->pixels)[y * canvas->pitch / 4 + x] = uint32_t(x * 7 + y * 13) & 0xFFFFFF;
        // Panels: white boxes inside a key-coloured margin, as the frame pictures are.
        for (int slot = 10; slot < 14; ++slot) {
            display.CreateSlotSurface(slot, 300, 180, kColourKey);
            display.FillSlot(slot, PixelOf(kColourKey));
            SDL_Rect inner{10, 10, 280, 160};
            SDL_FillRect(display.Slot(slot), &inner, 0xFFFFFF);
        }
    }

    void Compose(const std::string& text)
    {
        Rect whole{0, 0, kWidth, kHeight};
        display.CopyToBackBuffer(0, 0, whole, 0);
        for (int i = 0; i < 4; ++i)
            display.BlitKeyedToBack(40 + i * 180, 60 + i * 110, Rect{0, 0, 299, 179}, 10 + i);
        DrawTextOnBack(display, Rect{60, 480, 740, 600}, text, 26, kPanelTextColour, true, 0);
        display.PresentFrame();
    }

    CopyingWindow window;
    CDisplay display;
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

const std::string kLine = "The castle gates open at dawn; \xD6\xD0\xCE\xC4 & more text.";

void BM_ComposeAndPresentFrame(benchmark::State& state)
{
    Scene& scene = TheScene();
    for (auto _ : state)
        scene.Compose(kLine);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFrameBytes));
}
BENCHMARK(BM_ComposeAndPresentFrame);

// The same frame with a text never drawn before: layout and glyph rendering on every frame.
void BM_ComposeFrameWithNewText(benchmark::State& state)
{
    Scene& scene = TheScene();
    int counter = 0;
    for (auto _ : state)
        scene.Compose(kLine + std::to_string(counter++));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFrameBytes));
}
BENCHMARK(BM_ComposeFrameWithNewText);

void BM_MemcpyFrame(benchmark::State& state)
{
    std::vector<uint8_t> from(kFrameBytes, 1);
    std::vector<uint8_t> to(kFrameBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kFrameBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFrameBytes));
}
BENCHMARK(BM_MemcpyFrame);

void BM_SdlBlitFrame(benchmark::State& state)
{
    Scene& scene = TheScene();
    SDL_Surface* back = scene.display.BackBuffer();
    SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
    for (auto _ : state) {
        SDL_BlitSurface(whole, nullptr, back, nullptr);
        benchmark::DoNotOptimize(back->pixels);
    }
    SDL_FreeSurface(whole);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFrameBytes));
}
BENCHMARK(BM_SdlBlitFrame);

}  // namespace
