// CPU cost of the audio worker while the game is idle: the paced loop against the same loop
// with no pause between passes (the way the game was first written). Each run lasts
// CORVAN_IDLE_SECONDS (default 10) of wall time; the "cpu_pct" counter is the percentage of one
// core the loop used over that time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "audio/AudioWorker.h"
#include "audio/GameAudio.h"
#include "platform/headless/HeadlessMusicDevice.h"
#include "platform/headless/HeadlessSoundPlayer.h"

namespace {

double CpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// An idle game: each tick takes the game lock and finds nothing to do.
class IdleHost : public AudioWorkerHost {
public:
    explicit IdleHost(std::chrono::steady_clock::time_point end) : m_end(end) {}
    bool IsClosing() override { return std::chrono::steady_clock::now() >= m_end; }
    void WorkerTick() override
    {
        std::lock_guard<std::recursive_mutex> guard(m_gameLock);
        benchmark::DoNotOptimize(++m_ticks);
    }
    uint64_t Ticks() const { return m_ticks; }

private:
    std::chrono::steady_clock::time_point m_end;
    std::recursive_mutex m_gameLock;
    uint64_t m_ticks = 0;
};

void BM_WorkerIdle(benchmark::State& state)
{
    bool paced = state.range(0) != 0;
    const char* env = std::getenv("CORVAN_IDLE_SECONDS");
    double seconds = env ? std::atof(env) : 10.0;
    SystemClock clock;
    HeadlessMusicDevice music(clock);
    HeadlessSoundPlayer sounds(clock);
    CGameAudio audio(music, sounds, clock);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        IdleHost host(start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(seconds)));
        AudioWorker worker(audio, host, clock, 60);
        double cpu0 = CpuSeconds();
        if (paced) {
            worker.Run();
        } else {
            do
                worker.RunPass();
            while (!host.IsClosing());
        }
        double cpu = CpuSeconds() - cpu0;
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["cpu_pct"] = 100.0 * cpu / wall;
        state.counters["ticks_per_s"] = double(host.Ticks()) / wall;
    }
}

BENCHMARK(BM_WorkerIdle)->ArgName("paced")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
