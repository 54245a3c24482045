#pragma once
#include <chrono>
#include <condition_variable>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/SequencerDevice.h"
#include "platform/sdl/SdlMixer.h"

// The sequencer on SDL_mixer's MIDI player (FluidSynth with the given SoundFont). A play ends
// when its file's last event is due, as a sequencer's does; the synthesizer would otherwise
// report it only after the last notes have died away, seconds later, leaving a gap in every
// loop. A small watcher thread wakes at that time (or at SDL_mixer's music-finished hook, which
// only signals) and delivers the notification.
class SdlMusicDevice final : public SequencerDevice {
public:
    // Null when the mixer cannot open or the SoundFont cannot be read.
    static std::unique_ptr<SdlMusicDevice> Create(const std::string& soundfont);
    ~SdlMusicDevice() override;

    void SetVolume(int percent) override;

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
    void SetDeadline(bool playing, uint32_t msFromNow);
    uint32_t ElapsedMs() const;

    std::shared_ptr<SdlMixer> m_mixer;
    Mix_Music* m_music = nullptr;
    std::vector<uint8_t> m_bytes;
    uint32_t m_lengthMs = 0;
    std::chrono::steady_clock::time_point m_playStart;
    uint32_t m_playFrom = 0;
    bool m_started = false;

    std::mutex m_wakeLock;
    std::condition_variable m_wake;
    bool m_finished = false;
    bool m_hasDeadline = false;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_quit = false;
    std::thread m_watcher;
};
