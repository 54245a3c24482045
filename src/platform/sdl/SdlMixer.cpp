#include "platform/sdl/SdlMixer.h"

#include <cstdio>
#include <map>

namespace {

std::mutex g_mixerLock;
std::weak_ptr<SdlMixer> g_mixer;

// The hooks are process-wide in SDL_mixer; these tables route them and have a lock of their
// own that nothing else is held under.
std::mutex g_hookLock;
std::map<int, std::function<void()>> g_channelHooks;
std::function<void()> g_musicHook;

constexpr int kMixChannels = 16;

} // namespace

std::shared_ptr<SdlMixer> SdlMixer::Acquire()
{
    std::lock_guard<std::mutex> guard(g_mixerLock);
    if (auto mixer = g_mixer.lock())
        return mixer;
    std::shared_ptr<SdlMixer> mixer(new SdlMixer());
    if (!mixer->m_audio.Ok())
        return nullptr;
    Mix_Init(MIX_INIT_MID);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        std::fprintf(stderr, "corvan: no audio output (%s); playing silently\n", Mix_GetError());
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    mixer->m_frequency = frequency;
    mixer->m_format = format;
    mixer->m_channels = channels;
    Mix_AllocateChannels(kMixChannels);
    mixer->m_used.assign(kMixChannels, false);
    mixer->m_used[kSyncChannel] = true;
    Mix_ChannelFinished(&SdlMixer::ChannelFinishedHook);
    Mix_HookMusicFinished(&SdlMixer::MusicFinishedHook);
    g_mixer = mixer;
    return mixer;
}

SdlMixer::~SdlMixer()
{
    if (m_frequency == 0)
        return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_ChannelFinished(nullptr);
    Mix_HookMusicFinished(nullptr);
    Mix_CloseAudio();
    Mix_Quit();
    std::lock_guard<std::mutex> guard(g_hookLock);
    g_channelHooks.clear();
    g_musicHook = nullptr;
}

int SdlMixer::AllocateChannel()
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (size_t i = 0; i < m_used.size(); ++i) {
        if (!m_used[i]) {
            m_used[i] = true;
            return static_cast<int>(i);
        }
    }
    return -1;
}

void SdlMixer::FreeChannel(int channel)
{
    if (channel < 0)
        return;
    Mix_HaltChannel(channel);
    OnChannelFinished(channel, nullptr);
    std::lock_guard<std::mutex> guard(m_lock);
    if (static_cast<size_t>(channel) < m_used.size() && channel != kSyncChannel)
        m_used[channel] = false;
}

void SdlMixer::OnChannelFinished(int channel, std::function<void()> callback)
{
    std::lock_guard<std::mutex> guard(g_hookLock);
    if (callback)
        g_channelHooks[channel] = std::move(callback);
    else
        g_channelHooks.erase(channel);
}

void SdlMixer::OnMusicFinished(std::function<void()> callback)
{
    std::lock_guard<std::mutex> guard(g_hookLock);
    g_musicHook = std::move(callback);
}

void SdlMixer::ChannelFinishedHook(int channel)
{
    std::lock_guard<std::mutex> guard(g_hookLock);
    auto it = g_channelHooks.find(channel);
    if (it != g_channelHooks.end() && it->second)
        it->second();
}

void SdlMixer::MusicFinishedHook()
{
    std::lock_guard<std::mutex> guard(g_hookLock);
    if (g_musicHook)
        g_musicHook();
}
