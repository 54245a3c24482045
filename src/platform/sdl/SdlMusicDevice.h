#pragma once
#include <condition_variable>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/SequencerDevice.h"
#include "platform/sdl/SdlMixer.h"

// The sequencer on SDL_mixer's MIDI player (FluidSynth with the given SoundFont). The end of
// a play is noticed by a small watcher thread woken by SDL_mixer's music-finished hook, which
// then delivers the notification; the hook itself only signals.
class SdlMusicDevice final : public SequencerDevice {
public:
    // Null when the mixer cannot open or the SoundFont cannot be read.
    static std::unique_ptr<SdlMusicDevice> Create(const std::string& soundfont);
    ~SdlMusicDevice() override;

protected:
    uint32_t LoadFile(const std::string& gamePath, const std::filesystem::path& file) override;
    void UnloadFile() override;
    bool StartPlay(uint32_t fromMs) override;
    uint32_t StopPlay() override;
    uint32_t LengthMs() override { return m_lengthMs; }
    bool PlayHasEnded() override;

private:
    explicit SdlMusicDevice(std::shared_ptr<SdlMixer> mixer);
    void Watch();

    std::shared_ptr<SdlMixer> m_mixer;
    Mix_Music* m_music = nullptr;
    std::vector<uint8_t> m_bytes;
    uint32_t m_lengthMs = 0;
    uint32_t m_startedTicks = 0;
    uint32_t m_playFrom = 0;
    bool m_started = false;

    std::mutex m_wakeLock;
    std::condition_variable m_wake;
    bool m_finished = false;
    bool m_quit = false;
    std::thread m_watcher;
};
