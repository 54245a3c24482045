#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

// Wave sound effects: one-shot buffers the game restarts at will (the selection sound), and
// the player the scripts' sounds go through (the scene waits for their end by itself).

// The "fmt " record of a wave file, as stored (little-endian fields, 18 bytes).
struct WaveFormat {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t cbSize = 0;
};

inline constexpr uint16_t kWaveFormatPcm = 1;

// Milliseconds the samples last, rounded up; 0 for a format without a frame size or rate.
inline uint32_t WaveDurationMs(const WaveFormat& format, size_t dataBytes)
{
    if (format.blockAlign == 0 || format.samplesPerSec == 0)
        return 0;
    uint64_t frames = dataBytes / format.blockAlign;
    return static_cast<uint32_t>((frames * 1000 + format.samplesPerSec - 1) / format.samplesPerSec);
}

class SoundBuffer {
public:
    virtual ~SoundBuffer() = default;
    // Moves the play cursor; 0 is the start.
    virtual void SetCurrentPosition(uint32_t byteOffset) = 0;
    // Plays once from the cursor; a buffer already playing goes on from the cursor.
    virtual bool Play() = 0;
};

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    // Opens the effects device; false when there is none.
    virtual bool Open() = 0;
    // Closes it again; buffers made earlier must be gone by then. Safe to repeat.
    virtual void Close() = 0;

    // A buffer holding the samples in the given format; null when the device is not open or
    // cannot play the format.
    virtual std::unique_ptr<SoundBuffer> CreateBuffer(const WaveFormat& format,
                                                      std::span<const uint8_t> data) = 0;

    // Starts a scene's sound and returns at once; a scene's sound still playing is cut off.
    // `format` null: the file could not be read, nothing is heard. `name` is the game's path,
    // for logs. The samples are copied.
    virtual void StartSound(const std::string& name, const WaveFormat* format,
                            std::span<const uint8_t> samples) = 0;

    // Stops the scene's sound (shutdown).
    virtual void StopSound() = 0;

    // The player's effects volume, 0 (silent) to 100 (as recorded), for every effect.
    virtual void SetVolume(int /*percent*/) {}
};
