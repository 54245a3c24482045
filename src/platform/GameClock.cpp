/*
 * SystemClock gives steady milliseconds for waits and wall-clock seconds since the epoch for
 * reseeding.
 */
#include "platform/GameClock.h"

#include <chrono>
#include <thread>

uint32_t SystemClock::Milliseconds()
{
    using namespace std::chrono;
    // Truncated to 32 bits, so the count wraps about every 49.7 days.
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

int64_t SystemClock::Seconds()
{
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void SystemClock::SleepMs(uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
