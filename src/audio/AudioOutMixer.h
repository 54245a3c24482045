#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "data/AtomicFile.h"
#include "platform/headless/AudioTap.h"

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_player_t;

// Mixes what a headless run plays into a 44.1 kHz stereo wave file, on the run's own clock:
// music through the FluidSynth synthesizer with a SoundFont, wave effects resampled and added.
// Time only moves when the devices report it, so a replay sounds the same on every machine.
class AudioOutMixer final : public AudioTap {
public:
    static constexpr int kRate = 44100;

    // startMs: the clock's time that becomes the file's first sample. Without a usable
    // SoundFont the music stays silent (said once on stderr); effects still mix.
    AudioOutMixer(const std::filesystem::path& out, const std::string& soundfont, uint32_t startMs);
    ~AudioOutMixer() override;
    AudioOutMixer(const AudioOutMixer&) = delete;
    AudioOutMixer& operator=(const AudioOutMixer&) = delete;

    bool Ok() const { return m_file.IsOpen(); }
    bool HasSynth() const { return m_synth != nullptr; }

    void MusicStarted(const std::filesystem::path& file, uint32_t fromMs, uint32_t atMs) override;
    void MusicStopped(uint32_t atMs) override;
    void SoundStarted(const void* voice, const WaveFormat& format, std::span<const uint8_t> data,
                      uint32_t atMs) override;
    void AdvanceTo(uint32_t atMs) override;
    void MusicVolume(int percent, uint32_t atMs) override;
    void SoundVolume(int percent, uint32_t atMs) override;

    // Writes the header's sizes and puts the file in its place; later calls do nothing. False
    // (said on stderr) when the file could not be written whole; the old file is then kept.
    bool Finish();

private:
    // Resampled as it is mixed, so a long sound costs its own bytes and no more.
    struct Voice {
        const void* key;
        WaveFormat format;
        std::vector<uint8_t> data;
        uint64_t next = 0;  // output frame, at kRate
        uint64_t frames = 0;  // output frames in all
    };

    void RenderTo(uint32_t atMs);
    void StopPlayer();
    std::vector<uint8_t> Header(uint32_t dataBytes) const;
    void SayWriteFailure();

    std::mutex m_lock;
    AtomicFile m_file;
    std::filesystem::path m_out;
    bool m_finished = false;
    uint32_t m_startMs;
    uint64_t m_frames = 0;
    struct _fluid_hashtable_t* m_settings = nullptr;
    struct _fluid_synth_t* m_synth = nullptr;
    struct _fluid_player_t* m_player = nullptr;
    std::vector<Voice> m_voices;
    int m_musicVolume = 100;  // percent
    int m_soundVolume = 100;
};

// PCM samples (8 or 16 bits, mono or stereo) as 16-bit stereo at `rate`: how many frames that
// gives, and frame `i` of them (left, right).
uint64_t ResampledFrames(const WaveFormat& format, size_t dataBytes, int rate);
void ResampledFrame(const WaveFormat& format, std::span<const uint8_t> data, int rate, uint64_t i, int16_t out[2]);
