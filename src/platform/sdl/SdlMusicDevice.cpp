#include "platform/sdl/SdlMusicDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "platform/FileReader.h"
#include "platform/MidiCheck.h"

std::unique_ptr<SdlMusicDevice> SdlMusicDevice::Create(const std::string& soundfont)
{
    if (soundfont.empty())
        return nullptr;
    std::ifstream probe(soundfont, std::ios::binary);
    if (!probe)
        return nullptr;
    auto mixer = SdlMixer::Acquire();
    if (!mixer)
        return nullptr;
    Mix_SetSoundFonts(soundfont.c_str());
    // SDL_mixer's synthesizer is the same library: its errors are said once each too.
    QuietSynthesizerLog();
    return std::unique_ptr<SdlMusicDevice>(new SdlMusicDevice(std::move(mixer)));
}

SdlMusicDevice::SdlMusicDevice(std::shared_ptr<SdlMixer> mixer) : m_mixer(std::move(mixer))
{
    m_mixer->OnMusicFinished([this] {
        std::lock_guard<std::mutex> guard(m_wakeLock);
        m_finished = true;
        m_wake.notify_one();
    });
    m_watcher = std::thread([this] { Watch(); });
}

SdlMusicDevice::~SdlMusicDevice()
{
    m_mixer->OnMusicFinished(nullptr);
    {
        std::lock_guard<std::mutex> guard(m_wakeLock);
        m_quit = true;
        m_wake.notify_one();
    }
    m_watcher.join();
    std::lock_guard<std::mutex> guard(m_lock);
    UnloadFile();
}

void SdlMusicDevice::Watch()
{
    std::unique_lock<std::mutex> lock(m_wakeLock);
    while (!m_quit) {
        if (m_hasDeadline)
            m_wake.wait_until(lock, m_deadline);
        else
            m_wake.wait(lock);
        if (m_quit)
            return;
        bool deadlinePassed = m_hasDeadline && std::chrono::steady_clock::now() >= m_deadline;
        if (!m_finished && !deadlinePassed)
            continue;
        m_finished = false;
        if (deadlinePassed)
            m_hasDeadline = false;
        lock.unlock();
        Poll();
        lock.lock();
    }
}

uint32_t SdlMusicDevice::ElapsedMs() const
{
    auto elapsed = std::chrono::steady_clock::now() - m_playStart;
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void SdlMusicDevice::SetDeadline(bool playing, uint32_t msFromNow)
{
    std::lock_guard<std::mutex> guard(m_wakeLock);
    m_hasDeadline = playing;
    // A finished signal from halting the previous play says nothing about this one.
    m_finished = false;
    // Measured from the same start as ElapsedMs, so a wake-up at the deadline finds the play over.
    m_deadline = m_playStart + std::chrono::milliseconds(msFromNow);
    m_wake.notify_one();
}

uint32_t SdlMusicDevice::LoadFile(const std::string&, const std::filesystem::path& file)
{
    std::vector<uint8_t> bytes;
    const FileReadResult read = ReadRegularFile(file, kMaxMidiFileBytes, bytes);
    ReportUnreadFile(file.string(), read);
    // Said once above; a file that cannot be read is a missing file to the game.
    if (!read.Ok())
        return kMusicErrFileNotFound;
    std::optional<PlayableMidi> midi = CheckMidi(bytes, m_refusal);
    if (!midi)
        return kMusicErrInvalidFile;
    // Kept until unload: a decoder may read from the stream while it plays.
    m_bytes = std::move(midi->standard);
    SDL_RWops* rw = SDL_RWFromConstMem(m_bytes.data(), static_cast<int>(m_bytes.size()));
    m_music = rw ? Mix_LoadMUSType_RW(rw, MUS_MID, 1) : nullptr;
    if (!m_music) {
        m_refusal = std::string("SDL_mixer cannot load it: ") + Mix_GetError();
        m_bytes.clear();
        return kMusicErrInvalidFile;
    }
    m_lengthMs = std::max(midi->lengthMs, kShortestLoopMs);
    return 0;
}

void SdlMusicDevice::UnloadFile()
{
    if (m_music) {
        Mix_HaltMusic();
        Mix_FreeMusic(m_music);
        m_music = nullptr;
    }
    m_bytes.clear();
    m_lengthMs = 0;
    m_started = false;
}

bool SdlMusicDevice::StartPlay(uint32_t fromMs)
{
    if (!m_music || Mix_PlayMusic(m_music, 1) != 0)
        return false;
    if (fromMs > 0)
        Mix_SetMusicPosition(fromMs / 1000.0);
    m_playFrom = fromMs;
    m_playStart = std::chrono::steady_clock::now();
    m_started = true;
    SetDeadline(true, m_lengthMs - std::min(fromMs, m_lengthMs));
    return true;
}

uint32_t SdlMusicDevice::StopPlay()
{
    uint32_t position = std::min(m_lengthMs, m_playFrom + ElapsedMs());
    m_started = false;
    SetDeadline(false, 0);
    Mix_HaltMusic();
    return position;
}

bool SdlMusicDevice::PlayHasEnded()
{
    if (!m_started)
        return false;
    // By the file's length alone: a synthesizer that stopped early (it gave up on the file)
    // would otherwise end every loop at once and restart it many times a second.
    return m_playFrom + ElapsedMs() >= m_lengthMs;
}

void SdlMusicDevice::SetVolume(int percent)
{
    Mix_VolumeMusic(std::clamp(percent, 0, 100) * MIX_MAX_VOLUME / 100);
}
