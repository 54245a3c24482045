#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "platform/GameClock.h"
#include "platform/SoundPlayer.h"
#include "platform/headless/AudioTap.h"

// Effects without a sound card: every call is recorded with the clock's time, and buffers keep
// their play cursor in clock time. A scene's sound only starts here; the game measures its end
// on the same clock.
class HeadlessSoundPlayer final : public SoundPlayer {
public:
    struct Entry {
        std::string call;  // "open", "close", "buffer", "position 0", "play", "playsync MUSIC\\x.wav", "stopsync"
        uint32_t atMs = 0;
        uint32_t lengthMs = 0;  // of the sound started or the buffer made
        bool restarted = false; // "play": it started over instead of going on
    };

    // deviceAvailable false: Open fails, as on a machine without an effects device.
    explicit HeadlessSoundPlayer(GameClock& clock, AudioTap* tap = nullptr, bool deviceAvailable = true);

    bool Open() override;
    void Close() override;
    std::unique_ptr<SoundBuffer> CreateBuffer(const WaveFormat& format, std::span<const uint8_t> data) override;
    void StartSound(const std::string& name, const WaveFormat* format, std::span<const uint8_t> samples) override;
    void StopSound() override;
    void SetVolume(int percent) override;

    std::vector<Entry> Entries();
    std::vector<std::string> Calls();
    void ClearLog();

private:
    class Buffer;
    friend class Buffer;
    void Record(std::string call, uint32_t lengthMs = 0, bool restarted = false);

    GameClock& m_clock;
    AudioTap* m_tap;
    bool m_deviceAvailable;
    bool m_open = false;
    std::mutex m_lock;
    std::vector<Entry> m_entries;
};
