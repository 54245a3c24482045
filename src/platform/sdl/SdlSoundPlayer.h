#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/GameClock.h"
#include "platform/SoundPlayer.h"
#include "platform/sdl/SdlMixer.h"

// Wave effects on SDL_mixer. Samples are converted to the mixer's format once, when a buffer
// is made or a sound is started. Without an audio device the synchronous sound still takes
// its time (on the given clock), so scenes keep their pacing.
class SdlSoundPlayer final : public SoundPlayer {
public:
    explicit SdlSoundPlayer(GameClock& clock);
    ~SdlSoundPlayer() override;

    bool Open() override;
    void Close() override;
    std::unique_ptr<SoundBuffer> CreateBuffer(const WaveFormat& format, std::span<const uint8_t> data) override;
    void PlaySync(const std::string& name, const WaveFormat* format, std::span<const uint8_t> samples) override;
    void StopSync() override;
    void SetVolume(int percent) override;

    bool HasDevice() const { return m_mixer != nullptr; }

private:
    class Buffer;
    std::vector<uint8_t> Convert(const WaveFormat& format, std::span<const uint8_t> data);

    GameClock& m_clock;
    std::shared_ptr<SdlMixer> m_mixer;
    bool m_open = false;
    std::mutex m_syncLock;
    std::condition_variable m_syncDone;
    bool m_syncFinished = false;
    bool m_syncStop = false;
};
