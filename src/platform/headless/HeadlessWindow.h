#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "platform/GameClock.h"
#include "platform/GameWindow.h"

// A window that shows nothing: it keeps the last presented frame and runs its timers on a
// virtual clock, so replays are the same on every machine.
class HeadlessWindow final : public GameWindow {
public:
    explicit HeadlessWindow(VirtualClock& clock) : m_clock(clock) {}

    void PresentFrame(const uint32_t* pixels, int width, int height, int pitchBytes) override;
    void SetTimer(int id, uint32_t periodMs) override;
    void KillTimer(int id) override;
    void EndDialog(int result) override;

    // Moves the clock by ms, stopping at each timer that falls due on the way to call fire(id)
    // with the clock at that moment; a timer killed by its handler fires no more.
    template <typename Fire>
    void Advance(uint32_t ms, Fire&& fire);

    bool HasFrame() const { return !m_frame.empty(); }
    const std::vector<uint32_t>& Frame() const { return m_frame; }
    int FrameWidth() const { return m_width; }
    int FrameHeight() const { return m_height; }
    int PresentCount() const { return m_presents; }
    bool TimerActive(int id) const { return m_timers.count(id) != 0; }
    bool Ended() const { return m_ended; }
    int EndResult() const { return m_endResult; }

private:
    struct TimerState {
        uint32_t period;
        uint32_t due;
    };

    VirtualClock& m_clock;
    std::vector<uint32_t> m_frame;
    int m_width = 0;
    int m_height = 0;
    int m_presents = 0;
    std::map<int, TimerState> m_timers;
    bool m_ended = false;
    int m_endResult = 0;
};

template <typename Fire>
void HeadlessWindow::Advance(uint32_t ms, Fire&& fire)
{
    const uint32_t target = m_clock.Milliseconds() + ms;
    for (;;) {
        // The earliest timer due no later than the target, lowest id first on ties.
        int nextId = 0;
        uint32_t nextDue = 0;
        bool found = false;
        for (const auto& [id, timer] : m_timers) {
            if (int32_t(timer.due - target) <= 0 && (!found || int32_t(timer.due - nextDue) < 0)) {
                nextId = id;
                nextDue = timer.due;
                found = true;
            }
        }
        if (!found)
            break;
        if (int32_t(nextDue - m_clock.Milliseconds()) > 0)
            m_clock.Advance(nextDue - m_clock.Milliseconds());
        m_timers[nextId].due = nextDue + m_timers[nextId].period;
        fire(nextId);
    }
    if (int32_t(target - m_clock.Milliseconds()) > 0)
        m_clock.Advance(target - m_clock.Milliseconds());
}
