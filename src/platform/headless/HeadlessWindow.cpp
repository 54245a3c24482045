/*
 * Keeps a copy of each presented frame and a table of timers keyed by id, which Advance fires on
 * the virtual clock.
 */
#include "platform/headless/HeadlessWindow.h"

#include <cstring>

void HeadlessWindow::PresentFrame(const uint32_t* pixels, int width, int height, int pitchBytes)
{
    // Rows are copied one at a time because pitchBytes may be wider than width pixels.
    m_frame.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(&m_frame[size_t(y) * width], reinterpret_cast<const uint8_t*>(pixels) + size_t(y) * pitchBytes,
                    size_t(width) * sizeof(uint32_t));
    m_width = width;
    m_height = height;
    ++m_presents;
}

void HeadlessWindow::SetTimer(int id, uint32_t periodMs)
{
    // A zero period would fire endlessly within one advance; Windows raises it to its minimum.
    if (periodMs == 0)
        periodMs = 10;
    // Setting an id that is already running replaces it, and it first fires one period from now.
    m_timers[id] = {periodMs, m_clock.Milliseconds() + periodMs};
}

void HeadlessWindow::KillTimer(int id)
{
    m_timers.erase(id);
}

void HeadlessWindow::EndDialog(int result)
{
    m_ended = true;
    m_endResult = result;
}
