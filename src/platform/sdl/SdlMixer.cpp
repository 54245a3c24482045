#include "platform/sdl/SdlMixer.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#if CORVAN_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace {

std::mutex g_mixerLock;
std::weak_ptr<SdlMixer> g_mixer;

// The hooks are process-wide in SDL_mixer; these tables route them and have a lock of their
// own that nothing else is held under.
std::mutex g_hookLock;
std::map<int, std::function<void()>> g_channelHooks;
std::function<void()> g_musicHook;

constexpr int kMixChannels = 16;

#if CORVAN_HAVE_ALSA
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// The audio libraries report every failed probe of a device on stderr (libasound a dozen
// lines, libsndio one); the one line Acquire prints says all a player needs. libasound's
// handler stays silenced for good (SDL loads the same library, so it reaches SDL's calls
// too); the others print straight to stderr, which is closed off while drivers are tried.
class QuietAudioLibraries {
public:
    QuietAudioLibraries()
    {
#if CORVAN_HAVE_ALSA
        snd_lib_error_set_handler(&IgnoreAlsaError);
#endif
        std::fflush(stderr);
        m_saved = ::dup(2);
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (m_saved >= 0 && null >= 0)
            ::dup2(null, 2);
        if (null >= 0)
            ::close(null);
    }
    ~QuietAudioLibraries()
    {
        std::fflush(stderr);
        if (m_saved >= 0) {
            ::dup2(m_saved, 2);
            ::close(m_saved);
        }
    }
    QuietAudioLibraries(const QuietAudioLibraries&) = delete;
    QuietAudioLibraries& operator=(const QuietAudioLibraries&) = delete;

private:
    int m_saved = -1;
};

// The drivers to try: the one the environment names, else SDL's own order without the
// file writer and the dummy, which are no device a player hears.
std::vector<std::string> AudioDriversToTry()
{
    if (const char* chosen = SDL_getenv("SDL_AUDIODRIVER"); chosen && *chosen)
        return {chosen};
    std::vector<std::string> drivers;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const char* name = SDL_GetAudioDriver(i);
        if (name && std::strcmp(name, "disk") != 0 && std::strcmp(name, "dummy") != 0)
            drivers.emplace_back(name);
    }
    return drivers;
}

} // namespace

std::shared_ptr<SdlMixer> SdlMixer::Acquire()
{
    std::lock_guard<std::mutex> guard(g_mixerLock);
    if (auto mixer = g_mixer.lock())
        return mixer;
    Mix_Init(MIX_INIT_MID);
    std::shared_ptr<SdlMixer> mixer;
    const std::vector<std::string> drivers = AudioDriversToTry();
    std::string tried, lastError;
    {
        QuietAudioLibraries quiet;
        // A driver counts when it opens a device: ALSA starts on a machine without a card.
        for (const std::string& driver : drivers) {
            SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
            std::shared_ptr<SdlMixer> attempt(new SdlMixer());
            if (attempt->m_audio.Ok() && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) {
                mixer = std::move(attempt);
                break;
            }
            tried += (tried.empty() ? "" : ", ") + driver;
            lastError = SDL_GetError();
        }
    }
    if (!mixer) {
        std::string why = drivers.empty()     ? std::string("SDL has no audio driver")
                          : drivers.size() == 1 ? tried + ": " + lastError
                                                : "tried " + tried;
        std::fprintf(stderr, "corvan: no audio device (%s); the game plays silently\n", why.c_str());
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
