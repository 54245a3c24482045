/*
 * Computes a Standard MIDI File's playing time. It checks the header, then walks each MTrk chunk
 * with a bounds-checked Reader to find the latest event tick of all tracks. Tempo changes from
 * every track go into one map keyed by tick, which the conversion applies in tick order. Bad or
 * cut-off data ends that track's scan without failing the file.
 */
#include "platform/headless/MidiLength.h"

#include <algorithm>
#include <map>
#include <string_view>

namespace {

uint32_t Be32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }
uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

class Reader {
public:
    Reader(const uint8_t* p, size_t n) : m_p(p), m_n(n) {}
    bool AtEnd() const { return m_at >= m_n; }
    bool Byte(uint8_t& b)
    {
        if (m_at >= m_n)
            return false;
        b = m_p[m_at++];
        return true;
    }
    // Variable-length quantity: at most four bytes.
    bool Vlq(uint32_t& v)
    {
        v = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b;
            if (!Byte(b))
                return false;
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80))
                return true;
        }
        return false;
    }
    bool Skip(uint32_t n)
    {
        // Compared against what is left instead of adding to m_at, so a huge n cannot overflow.
        if (n > m_n - m_at)
            return false;
        m_at += n;
        return true;
    }
    const uint8_t* Here() const { return m_p + m_at; }
    size_t Left() const { return m_n - m_at; }

private:
    const uint8_t* m_p;
    size_t m_n;
    size_t m_at = 0;
};

// Walks one track's events; returns the tick of its last event.
uint64_t ScanTrack(Reader r, std::map<uint64_t, uint32_t>& tempos)
{
    uint64_t tick = 0;
    uint8_t running = 0;
    for (;;) {
        uint32_t delta;
        if (!r.Vlq(delta))
            return tick;
        uint64_t at = tick + delta;
        uint8_t status;
        if (!r.Byte(status))
            return tick;
        // The tick moves only once a status byte was read, so a lone delta at the end of the data
        // is not counted.
        tick = at;
        if (status == 0xFF) {
            uint8_t type;
            uint32_t len;
            if (!r.Byte(type) || !r.Vlq(len) || len > r.Left())
                return tick;
            if (type == 0x51 && len == 3) {
                const uint8_t* p = r.Here();
                // A set-tempo event holds microseconds per quarter note in three bytes; a later
                // change at the same tick overwrites an earlier one, and zero is ignored.
                uint32_t us = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
                if (us > 0)
                    tempos[tick] = us;
            }
            r.Skip(len);
            if (type == 0x2F)
                return tick;
            continue;
        }
        if (status == 0xF0 || status == 0xF7) {
            uint32_t len;
            if (!r.Vlq(len) || !r.Skip(len))
                return tick;
            continue;
        }
        uint32_t dataBytes;
        if (status & 0x80) {
            running = status;
            dataBytes = ((status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0) ? 1 : 2;
            if (status >= 0xF1)
                dataBytes = status == 0xF2 ? 2 : (status == 0xF1 || status == 0xF3) ? 1 : 0;
        } else {
            if (running == 0)
                return tick;
            // Under running status the byte just read as status is really the first data byte, so
            // one fewer remains.
            dataBytes = ((running & 0xF0) == 0xC0 || (running & 0xF0) == 0xD0) ? 0 : 1;
        }
        if (!r.Skip(dataBytes))
            return tick;
    }
}

} // namespace

std::optional<uint32_t> MidiLengthMs(std::span<const uint8_t> bytes)
{
    if (bytes.size() < 14 || std::string_view(reinterpret_cast<const char*>(bytes.data()), 4) != "MThd")
        return std::nullopt;
    uint32_t headerLen = Be32(bytes.data() + 4);
    // Six bytes hold format, track count and division; 8 + headerLen must also fit in the file.
    if (headerLen < 6 || headerLen > bytes.size() - 8)
        return std::nullopt;
    uint16_t trackCount = Be16(bytes.data() + 10);
    uint16_t division = Be16(bytes.data() + 12);
    if (division == 0)
        return std::nullopt;

    std::map<uint64_t, uint32_t> tempos;
    uint64_t endTick = 0;
    size_t at = 8 + headerLen;
    // Each pass needs a full 8-byte chunk header; a chunk whose stated length runs past the data
    // is scanned as far as it goes and ends the loop.
    for (uint16_t t = 0; t < trackCount && bytes.size() - at >= 8; ++t) {
        uint32_t len = Be32(bytes.data() + at + 4);
        bool isTrack = std::string_view(reinterpret_cast<const char*>(bytes.data() + at), 4) == "MTrk";
        size_t body = at + 8;
        size_t usable = std::min<size_t>(len, bytes.size() - body);
        if (isTrack)
            endTick = std::max(endTick, ScanTrack(Reader(bytes.data() + body, usable), tempos));
        else
            --t;  // foreign chunks do not count as tracks
        if (len > bytes.size() - body)
            break;
        at = body + len;
    }

    double ms = 0;
    if (division & 0x8000) {
        // SMPTE timing: the high byte is minus frames per second and the low byte is ticks per
        // frame, so 0xE728 gives 25 fps and 40 ticks, which is 1000 ticks a second.
        int fps = -static_cast<int8_t>(division >> 8);
        int perFrame = division & 0xFF;
        if (fps <= 0 || perFrame == 0)
            return std::nullopt;
        ms = double(endTick) * 1000.0 / (double(fps) * perFrame);
    } else {
        uint64_t lastTick = 0;
        // With no tempo event the default is 500000 microseconds per quarter; at division 480, 960
        // ticks take 960 * 500000 / 1000 / 480 = 1000 ms.
        uint32_t usPerQuarter = 500000;
        for (const auto& [tick, us] : tempos) {
            if (tick >= endTick)
                break;
            ms += double(tick - lastTick) * usPerQuarter / 1000.0 / division;
            lastTick = tick;
            usPerQuarter = us;
        }
        ms += double(endTick - lastTick) * usPerQuarter / 1000.0 / division;
    }
    // Rounds to the nearest millisecond and caps below the uint32_t range.
    return static_cast<uint32_t>(std::min(ms + 0.5, 4.0e9));
}
