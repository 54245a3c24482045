/*
 * Runs the audio worker loop. Each pass carries out pending music requests through CGameAudio and
 * then ticks the host. Passes are paced by sleeping on the GameClock against a schedule counted
 * from its start.
 */
#include "audio/AudioWorker.h"

#include <algorithm>

#include "audio/GameAudio.h"

AudioWorker::AudioWorker(CGameAudio& audio, AudioWorkerHost& host, GameClock& clock, int tickRateHz)
    : m_audio(audio), m_host(host), m_clock(clock), m_tickRateHz(std::clamp(tickRateHz, 1, 1000))
{
}

AudioWorker::~AudioWorker()
{
    // Joining in the destructor keeps the thread from outliving the references it uses.
    Join();
}

void AudioWorker::RunPass()
{
    m_audio.RunMusicRequests();
    m_host.WorkerTick();
    ++m_passes;
}

// At 60 Hz, passes 1, 2 and 3 fall at 16, 33 and 50 ms after the schedule's start.
uint32_t AudioWorker::DueTime(uint64_t pass) const
{
    // Whole milliseconds from the schedule's start, so 60 Hz averages 16.67 ms per pass.
    return m_scheduleStart + static_cast<uint32_t>(pass * 1000 / static_cast<uint64_t>(m_tickRateHz));
}

void AudioWorker::WaitForNextPass()
{
    uint32_t now = m_clock.Milliseconds();
    if (!m_scheduled) {
        m_scheduled = true;
        m_scheduleStart = now;
        m_scheduledPasses = 0;
    }
    ++m_scheduledPasses;
    uint32_t due = DueTime(m_scheduledPasses);
    int32_t ahead = static_cast<int32_t>(due - now);
    uint32_t period = static_cast<uint32_t>(1000 / m_tickRateHz);
    // A pass that is a full period or more late restarts the schedule after one period's sleep. At
    // 60 Hz the period is 16 ms, so being 16 ms behind drops the backlog.
    if (ahead <= -static_cast<int32_t>(std::max<uint32_t>(period, 1))) {
        m_scheduleStart = now;
        m_scheduledPasses = 0;
        m_clock.SleepMs(std::max<uint32_t>(period, 1));
        m_scheduleStart = m_clock.Milliseconds();
        return;
    }
    if (ahead > 0)
        m_clock.SleepMs(static_cast<uint32_t>(ahead));
}

void AudioWorker::Run()
{
    // IsClosing is tested after every pass, so at least one pass always runs and none waits once
    // the host is closing.
    do {
        RunPass();
        if (m_host.IsClosing())
            break;
        WaitForNextPass();
    } while (!m_host.IsClosing());
}

void AudioWorker::Start()
{
    if (!m_thread.joinable())
        m_thread = std::thread([this] { Run(); });
}

void AudioWorker::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}
