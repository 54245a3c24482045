/*
 * Fakes an effects device by writing every call to a locked log with the clock time. Each Buffer
 * keeps its own copy of the samples and judges from the clock alone whether it is still sounding.
 * A Buffer logs through its owner's Record, so it must not outlive the player that made it. Starts
 * that actually begin sound go to the optional AudioTap; a Buffer uses itself as the voice, and
 * StartSound uses the player.
 */
#include "platform/headless/HeadlessSoundPlayer.h"

#include <algorithm>

class HeadlessSoundPlayer::Buffer final : public SoundBuffer {
public:
    Buffer(HeadlessSoundPlayer& owner, const WaveFormat& format, std::span<const uint8_t> data)
        : m_owner(owner), m_format(format), m_data(data.begin(), data.end()),
          m_lengthMs(WaveDurationMs(format, data.size()))
    {
    }

    void SetCurrentPosition(uint32_t byteOffset) override
    {
        // Offsets past the data clamp to its end, and the cursor is kept in milliseconds; it takes
        // effect at the next Play.
        m_cursorMs = WaveDurationMs(m_format, std::min<size_t>(byteOffset, m_data.size()));
        m_cursorMoved = true;
        m_owner.Record("position " + std::to_string(byteOffset));
    }

    bool Play() override
    {
        uint32_t now = m_owner.m_clock.Milliseconds();
        bool playing = m_started && now - m_startedAt < m_lengthMs;
        // Play on a buffer that is still sounding just goes on unless the cursor moved; a finished
        // buffer replays from the cursor, which keeps its last set value.
        bool restart = !playing || m_cursorMoved;
        if (restart) {
            // Dating the start back by the cursor lets the sounding test above measure only the
            // part from the cursor on.
            m_startedAt = now - m_cursorMs;
            m_started = true;
            if (m_owner.m_tap) {
                // The tap gets only the bytes from the cursor on, rounded down to a whole block:
                // at 88200 bytes per second and block 2, a 125 ms cursor gives 11025, then 11024.
                size_t skip = std::min<size_t>(size_t(m_cursorMs) * m_format.avgBytesPerSec / 1000, m_data.size());
                if (m_format.blockAlign)
                    skip -= skip % m_format.blockAlign;
                m_owner.m_tap->SoundStarted(this, m_format, std::span(m_data).subspan(skip), now);
            }
        }
        m_cursorMoved = false;
        // restarted is true only when a buffer that was still sounding was cut and begun again; a
        // replay of a finished buffer logs false.
        m_owner.Record("play", m_lengthMs, restart && playing);
        return true;
    }

private:
    HeadlessSoundPlayer& m_owner;
    WaveFormat m_format;
    std::vector<uint8_t> m_data;
    uint32_t m_lengthMs;
    uint32_t m_cursorMs = 0;
    uint32_t m_startedAt = 0;
    bool m_started = false;
    bool m_cursorMoved = false;
};

HeadlessSoundPlayer::HeadlessSoundPlayer(GameClock& clock, AudioTap* tap, bool deviceAvailable)
    : m_clock(clock), m_tap(tap), m_deviceAvailable(deviceAvailable)
{
}

bool HeadlessSoundPlayer::Open()
{
    Record("open");
    m_open = m_deviceAvailable;
    return m_open;
}

void HeadlessSoundPlayer::Close()
{
    Record("close");
    m_open = false;
}

std::unique_ptr<SoundBuffer> HeadlessSoundPlayer::CreateBuffer(const WaveFormat& format, std::span<const uint8_t> data)
{
    // The buffer is logged with its length even when creation then fails.
    Record("buffer", WaveDurationMs(format, data.size()));
    if (!m_open || data.empty())
        return nullptr;
    return std::make_unique<Buffer>(*this, format, data);
}

void HeadlessSoundPlayer::StartSound(const std::string& name, const WaveFormat* format, std::span<const uint8_t> samples)
{
    uint32_t length = format ? WaveDurationMs(*format, samples.size()) : 0;
    Record("playsync " + name, length);
    if (format && m_tap)
        m_tap->SoundStarted(this, *format, samples, m_clock.Milliseconds());
}

void HeadlessSoundPlayer::StopSound()
{
    Record("stopsync");
}

std::vector<HeadlessSoundPlayer::Entry> HeadlessSoundPlayer::Entries()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_entries;
}

std::vector<std::string> HeadlessSoundPlayer::Calls()
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<std::string> out;
    for (const Entry& e : m_entries)
        out.push_back(e.call);
    return out;
}

void HeadlessSoundPlayer::ClearLog()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_entries.clear();
}

void HeadlessSoundPlayer::Record(std::string call, uint32_t lengthMs, bool restarted)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_entries.push_back({std::move(call), m_clock.Milliseconds(), lengthMs, restarted});
}

void HeadlessSoundPlayer::SetVolume(int percent)
{
    if (m_tap)
        m_tap->SoundVolume(percent, m_clock.Milliseconds());
}
