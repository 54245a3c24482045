#pragma once
#include <SDL.h>
#include <SDL_mixer.h>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/sdl/SdlSubsystem.h"

// The one SDL_mixer output the music device and the sound player share. Acquire opens it on
// first use and the last owner closes it. Channel 0 is the synchronous sound's; every effect
// buffer gets a channel of its own, so replaying it cuts only itself off.
class SdlMixer {
public:
    // Null when no audio device opens with any driver; then one line on stderr says why.
    static std::shared_ptr<SdlMixer> Acquire();
    ~SdlMixer();
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    int Frequency() const { return m_frequency; }
    Uint16 Format() const { return m_format; }
    int Channels() const { return m_channels; }

    static constexpr int kSyncChannel = 0;
    int AllocateChannel();
    void FreeChannel(int channel);

    // Called from the audio thread (or from a halt on the caller's thread) with the mixer's
    // lock held: the callbacks must only signal, never call back into SDL_mixer.
    void OnChannelFinished(int channel, std::function<void()> callback);
    void OnMusicFinished(std::function<void()> callback);

private:
    SdlMixer() : m_audio(SDL_INIT_AUDIO, false) {}
    static void ChannelFinishedHook(int channel);
    static void MusicFinishedHook();

    SdlSubsystem m_audio;
    int m_frequency = 0;
    Uint16 m_format = 0;
    int m_channels = 0;
    std::vector<bool> m_used;
    std::mutex m_lock;
};
