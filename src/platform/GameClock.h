#pragma once
#include <cstdint>

// The game's sense of time: milliseconds for its waits and gauges, seconds for reseeding rand.
class GameClock {
public:
    virtual ~GameClock() = default;
    virtual uint32_t Milliseconds() = 0;  // stands in for timeGetTime; wraps like it
    virtual int64_t Seconds() = 0;        // stands in for time(NULL)
    // Pacing sleep for the worker loop; a virtual clock advances instead of sleeping.
    virtual void SleepMs(uint32_t ms) = 0;
};

// Wall-clock time from std::chrono.
class SystemClock final : public GameClock {
public:
    uint32_t Milliseconds() override;
    int64_t Seconds() override;
    void SleepMs(uint32_t ms) override;
};

// Time that moves only when told to: replays and tests see the same clock every run. Its
// seconds start at the epoch and advance with its milliseconds.
class VirtualClock final : public GameClock {
public:
    static constexpr uint32_t kStartMs = 1000000;
    static constexpr int64_t kDefaultEpoch = 1000000000;

    explicit VirtualClock(int64_t epoch = kDefaultEpoch) : m_epoch(epoch) {}

    uint32_t Milliseconds() override { return m_ms; }
    int64_t Seconds() override { return m_epoch + (m_ms - m_epochAtMs) / 1000; }
    void SleepMs(uint32_t ms) override { Advance(ms); }
    void Advance(uint32_t ms) { m_ms += ms; }
    // From now on Seconds() reads `seconds` and counts on from there.
    void SetEpoch(int64_t seconds)
    {
        m_epoch = seconds;
        m_epochAtMs = m_ms;
    }

private:
    uint32_t m_ms = kStartMs;
    int64_t m_epoch;
    uint32_t m_epochAtMs = kStartMs;
};
