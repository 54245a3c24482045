#pragma once
#include <memory>
#include <vector>

#include "platform/SoundPlayer.h"
#include "platform/sdl/SdlMixer.h"

// Wave effects on SDL_mixer. Samples are converted to the mixer's format once, when a buffer
// is made or a sound is started. The scene's sound plays on a channel of its own; the game
// times its end on its own clock, so a missing device changes no pacing.
class SdlSoundPlayer final : public SoundPlayer {
public:
    SdlSoundPlayer();
    ~SdlSoundPlayer() override;

    bool Open() override;
    void Close() override;
    std::unique_ptr<SoundBuffer> CreateBuffer(const WaveFormat& format, std::span<const uint8_t> data) override;
    void StartSound(const std::string& name, const WaveFormat* format, std::span<const uint8_t> samples) override;
    void StopSound() override;
    void SetVolume(int percent) override;

    bool HasDevice() const { return m_mixer != nullptr; }

private:
    class Buffer;
    std::vector<uint8_t> Convert(const WaveFormat& format, std::span<const uint8_t> data);

    std::shared_ptr<SdlMixer> m_mixer;
    bool m_open = false;
    std::vector<uint8_t> m_sceneSound;  // what the scene's channel plays, in the mixer's format
    Mix_Chunk m_sceneChunk{};
};
