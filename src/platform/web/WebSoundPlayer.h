#pragma once
#include <memory>
#include <span>
#include <string>

#include "platform/SoundPlayer.h"

// Sound effects through the page: each sound is written to the virtual file system as a WAV
// file, which the page decodes and plays with the browser's audio.
class WebSoundPlayer final : public SoundPlayer {
public:
    bool Open() override;
    void Close() override;
    std::unique_ptr<SoundBuffer> CreateBuffer(const WaveFormat& format, std::span<const uint8_t> data) override;
    void StartSound(const std::string& name, const WaveFormat* format, std::span<const uint8_t> samples) override;
    void StopSound() override;
    void SetVolume(int percent) override;

private:
    bool m_open = false;
    int m_buffers = 0;
};

// A RIFF WAVE file of PCM samples in `format`.
std::vector<uint8_t> WaveFileBytes(const WaveFormat& format, std::span<const uint8_t> samples);
