#pragma once
#include <atomic>
#include <cstdint>
#include <thread>

#include "platform/GameClock.h"

class CGameAudio;

// What the worker needs from the window.
class AudioWorkerHost {
public:
    virtual ~AudioWorkerHost() = default;
    // The window is closing: the loop ends after the pass that sees it.
    virtual bool IsClosing() = 0;
    // One tick of the mode machine; takes the game lock itself.
    virtual void WorkerTick() = 0;
};

// The audio worker: each pass carries out at most one music request (outside the game lock)
// and then ticks the mode machine. Passes are paced to a steady rate by sleeping on the clock;
// the loop never spins.
class AudioWorker {
public:
    static constexpr int kDefaultTickRateHz = 60;

    AudioWorker(CGameAudio& audio, AudioWorkerHost& host, GameClock& clock, int tickRateHz = kDefaultTickRateHz);
    ~AudioWorker();  // joins a started thread; the host must be closing by then
    AudioWorker(const AudioWorker&) = delete;
    AudioWorker& operator=(const AudioWorker&) = delete;

    // One pass with no pause: music requests, then WorkerTick.
    void RunPass();
    // Sleeps until the next pass is due. A pass that overran (a long sound held the game lock)
    // starts a new schedule rather than running the missed passes back to back.
    void WaitForNextPass();
    // Passes until the host is closing (tested after each pass).
    void Run();

    // Runs Run() on a thread of its own; Join waits for it to leave the loop.
    void Start();
    void Join();

    uint64_t Passes() const { return m_passes; }
    int TickRateHz() const { return m_tickRateHz; }

private:
    uint32_t DueTime(uint64_t pass) const;

    CGameAudio& m_audio;
    AudioWorkerHost& m_host;
    GameClock& m_clock;
    int m_tickRateHz;
    std::atomic<uint64_t> m_passes{0};
    bool m_scheduled = false;
    uint32_t m_scheduleStart = 0;
    uint64_t m_scheduledPasses = 0;
    std::thread m_thread;
};
