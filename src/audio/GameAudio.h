#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/GameClock.h"
#include "platform/MusicDevice.h"
#include "platform/SoundPlayer.h"

// Which music path the game takes: 2 the worker carries out every sequencer command (what this
// build reports), 1 the window sends them itself, anything else no music at all.
inline constexpr int kPlatformWorker = 2;
inline constexpr int kPlatformDirect = 1;
extern std::atomic<int> g_platformId;

// Requests from the game to the worker; set by either thread, read and cleared by the worker.
extern std::atomic<bool> g_midiPlayRequest;
extern std::atomic<bool> g_midiStopRequest;
extern std::atomic<bool> g_midiReplayRequest;

// The window's music and sound-effect state and the steps that drive the devices. The window
// owns one; its members are shared between the window thread and the audio worker.
class CGameAudio {
public:
    // Clears the three request flags, as the window's construction does.
    CGameAudio(MusicDevice& music, SoundPlayer& sounds, GameClock& clock);
    ~CGameAudio();
    CGameAudio(const CGameAudio&) = delete;
    CGameAudio& operator=(const CGameAudio&) = delete;

    // Music. PlayMusic and StopMusic run on the thread that dispatches the mode.
    bool PlayMusic(const std::string& path);
    bool StopMusic();
    // Stop and close on the calling thread (the worker, and the shutdown).
    bool StopMusicNow();
    // Worker steps.
    bool OpenAndPlay();
    bool RestartFromStart();
    // Steps 1 to 3 of a worker pass: at most one of stop, open-and-play, restart.
    void RunMusicRequests();
    // The window's handling of the sequencer's notification; runs under the game lock.
    void OnMusicNotify(int code);

    std::string MidiFile() const;
    bool MidiOpen() const { return m_midiOpen.load(); }

    // Sound effects.
    bool CreateSound();
    // Reads a wave file (a game path) into a new buffer of `player`; `buffer` stays null on
    // any failure.
    bool LoadWave(const std::string& path, std::unique_ptr<SoundBuffer>& buffer, SoundPlayer* player);
    // Boot: the effects device, then "select_se.wav" under "MUSIC\"; results ignored.
    void LoadSelectSound();
    // From its start, once; nothing when it failed to load.
    void PlaySelectSound();
    // Starts a wave file (a game path) for a scene and returns at once. The scene goes on
    // when SoundFilePlaying() turns false: it waits by ticks, so the window stays answerable.
    void PlaySoundFile(const std::string& path);
    // Whether the scene's sound still plays, by the game clock.
    bool SoundFilePlaying() { return SoundFileRemainingMs() > 0; }
    uint32_t SoundFileRemainingMs();
    // Stops the scene's sound (shutdown); nothing waits for it any more.
    void StopSoundFile();
    // Shutdown: the selection sound, then the effects device; safe to repeat.
    void ReleaseSounds();

    bool HasSelectSound() const { return m_selectSound != nullptr; }

    // How long the worker waits for the sequencer to say it can play before giving up.
    static constexpr uint32_t kCapabilityWaitMs = 2000;

private:
    void ShowMusicError(uint32_t error, const char* what);
    bool PlayRequestStillFor(const std::string& opened);

    MusicDevice& m_music;
    SoundPlayer& m_sounds;
    GameClock& m_clock;

    // m_midiFile is read and written under m_midiLock, never held across a device command, so
    // the worker's commands wait for no one; m_midiOpen is atomic.
    mutable std::mutex m_midiLock;
    std::string m_midiFile;
    std::atomic<bool> m_midiOpen{false};
    std::string m_openedFile;  // worker only: the name OpenAndPlay last opened
    std::string m_refusedFile;  // worker only: the name whose open the device refused

    SoundPlayer* m_directSound = nullptr;
    bool m_soundFileActive = false;
    uint32_t m_soundFileEndsAt = 0;  // game clock milliseconds
    std::unique_ptr<SoundBuffer> m_selectSound;
};
