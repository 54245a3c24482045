#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/GameWindow.h"

// A window that keeps a copy of every presented frame (800 x 625), as the real windows do
// before they return, so a benchmark of a frame pays for the copy too.
class CopyingWindow : public GameWindow {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 625;

    CopyingWindow() : m_frame(size_t(kWidth) * kHeight * 4) {}
    void PresentFrame(const uint32_t* pixels, int width, int height, int pitchBytes) override
    {
        const auto* from = reinterpret_cast<const uint8_t*>(pixels);
        for (int y = 0; y < height; ++y)
            std::memcpy(m_frame.data() + size_t(y) * width * 4, from + size_t(y) * pitchBytes, size_t(width) * 4);
        benchmark::DoNotOptimize(m_frame.data());
    }
    void SetTimer(int, uint32_t) override {}
    void KillTimer(int) override {}
    void EndDialog(int) override {}

private:
    std::vector<uint8_t> m_frame;
};
