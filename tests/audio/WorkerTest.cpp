/*
 * Drives AudioWorker against a virtual clock so its pacing can be checked without waiting in real
 * time. ClockedHost stands in for the game. It records the clock time of every WorkerTick and
 * reports closing once its span of clock time has passed, so Run() returns at a predictable point.
 * The tests check the number of passes per second at several rates, the default rate, the single
 * pass made when the host is already closing, no burst of passes after a long tick, the music step
 * coming before the tick, and a started thread stopping once the host closes.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "AudioFixtures.h"
#include "audio/AudioWorker.h"
#include "audio/GameAudio.h"
#include "platform/headless/HeadlessMusicDevice.h"
#include "platform/headless/HeadlessSoundPlayer.h"

using namespace audiotest;

namespace {

// Closes after a span of clock time; each tick can take time of its own (a sound that blocks).
class ClockedHost : public AudioWorkerHost {
public:
    // The end time is fixed once, at construction, from the clock's time then.
    ClockedHost(GameClock& clock, uint32_t runMs) : m_clock(clock), m_end(clock.Milliseconds() + runMs) {}
    // The pass limit turns a loop that never lets the clock move into a failure, not a hang.
    bool IsClosing() override
    {
        // The difference is cast to signed so the test still holds when the 32-bit millisecond
        // count wraps. For example, with end 5 and now 0xFFFFFFFE the difference is -7, so the
        // host is not yet closing.
        return static_cast<int32_t>(m_clock.Milliseconds() - m_end) >= 0 || tickTimes.size() >= 100000;
    }
    void WorkerTick() override
    {
        // The time is recorded before onTick runs, so the callback sees a count that includes this
        // pass.
        tickTimes.push_back(m_clock.Milliseconds());
        if (onTick)
            onTick(tickTimes.size());
    }
    std::vector<uint32_t> tickTimes;
    std::function<void(size_t)> onTick;

private:
    GameClock& m_clock;
    uint32_t m_end;
};

class WorkerTest : public ::testing::Test {
protected:
    GameFolder folder;
    VirtualClock clock;
    HeadlessMusicDevice music{clock};
    HeadlessSoundPlayer sounds{clock};
    CGameAudio audio{music, sounds, clock};
};

TEST_F(WorkerTest, PassesArePacedToTheTickRate)
{
    for (int rate : {60, 30, 100}) {
        // Each rate gets a new host whose window starts at the clock's current time; the clock
        // carries on from where the previous rate left off.
        ClockedHost host(clock, 1000);
        AudioWorker worker(audio, host, clock, rate);
        worker.Run();
        // One second of clock time holds `rate` pauses; the pass at the very end also counts.
        EXPECT_NEAR(double(host.tickTimes.size()), rate, 1.0) << rate << " Hz";
        // Strictly rising tick times show that the worker let the clock move between every two
        // passes.
        for (size_t i = 1; i < host.tickTimes.size(); ++i)
            ASSERT_GT(host.tickTimes[i], host.tickTimes[i - 1]) << "two passes without a pause at " << rate << " Hz";
    }
}

TEST_F(WorkerTest, DefaultRateIsSixtyAndRunsAtLeastOnePassWhenAlreadyClosing)
{
    ClockedHost host(clock, 0);
    AudioWorker worker(audio, host, clock);
    EXPECT_EQ(worker.TickRateHz(), 60);
    worker.Run();
    // With a span of 0 the host is closing before the first pass, yet exactly one tick is still
    // expected.
    EXPECT_EQ(host.tickTimes.size(), 1u);
}

TEST_F(WorkerTest, ALongTickDoesNotCauseABurstOfPasses)
{
    ClockedHost host(clock, 2000);
    host.onTick = [this](size_t n) {
        if (n == 10)
            clock.Advance(700);  // a scene's sound held the game lock
    };
    AudioWorker worker(audio, host, clock, 60);
    worker.Run();
    // From the jump on, every gap must be at least 16 ms, which is 1000 / 60 rounded down. Missed
    // passes must not be run back to back.
    for (size_t i = 10; i < host.tickTimes.size(); ++i)
        ASSERT_GE(host.tickTimes[i] - host.tickTimes[i - 1], 16u) << "pass " << i;
}

TEST_F(WorkerTest, MusicStepRunsBeforeTheTickAndOutsideIt)
{
    folder.Add("a.mid", MakeMidi(960));
    bool openAtTick = false;
    ClockedHost host(clock, 0);
    // MidiOpen is read during the tick. A true value means the PlayMusic request had already been
    // carried out earlier in the same pass.
    host.onTick = [&](size_t) { openAtTick = audio.MidiOpen(); };
    AudioWorker worker(audio, host, clock);
    audio.PlayMusic("MUSIC\\a.mid");
    worker.RunPass();
    EXPECT_TRUE(openAtTick);
    EXPECT_EQ(worker.Passes(), 1u);
}

TEST_F(WorkerTest, ThreadStopsAfterTheHostCloses)
{
    // A real clock is used here because Start runs the loop on its own thread.
    SystemClock realClock;
    struct FlagHost : AudioWorkerHost {
        // Both fields are atomics because the worker thread and the test thread read and write
        // them at the same time.
        std::atomic<bool> closing{false};
        std::atomic<int> ticks{0};
        bool IsClosing() override { return closing; }
        void WorkerTick() override { ++ticks; }
    } host;
    AudioWorker worker(audio, host, realClock, 200);
    worker.Start();
    // Waiting for three ticks shows that the thread is really running before the host is told to
    // close.
    while (host.ticks < 3)
        realClock.SleepMs(1);
    host.closing = true;
    worker.Join();
    int after = host.ticks;
    // After Join, a 20 ms wait with no new ticks shows that the thread has stopped and not just
    // paused.
    realClock.SleepMs(20);
    EXPECT_EQ(host.ticks, after);
}

} // namespace
