/*
 * Drives the game's music and sound effects. Music goes through string commands to a MusicDevice.
 * g_platformId chooses whether PlayMusic and StopMusic send those commands at once (direct) or
 * only set the atomic request flags, which the worker carries out in RunMusicRequests, one step
 * per pass. m_midiFile, guarded by m_midiLock, holds the requested piece and is shared between
 * callers and the worker. Effects are wave files read from disk, either kept as a SoundBuffer (the
 * select sound) or handed to the SoundPlayer, whose expected end is tracked on the clock.
 */
#include "audio/GameAudio.h"

#include <cstdio>
#include <set>
#include <utility>

#include "audio/WaveFile.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"

// Read once per call by the music methods, so each call keeps to one path throughout.
std::atomic<int> g_platformId{kPlatformWorker};
std::atomic<bool> g_midiPlayRequest{false};
std::atomic<bool> g_midiStopRequest{false};
std::atomic<bool> g_midiReplayRequest{false};

namespace {

const char* const kSeek = "seek midi to start";
const char* const kSeekNotify = "seek midi to start notify";
const char* const kPlayNotify = "play midi notify";
const char* const kPlayFromStart = "play midi from 0 notify";
const char* const kStatus = "status midi mode";
const char* const kCapability = "capability midi can play wait";
const char* const kStop = "stop midi";
const char* const kClose = "close midi";
constexpr size_t kStatusReplySize = 32;
constexpr size_t kCapabilityReplySize = 31;
constexpr uint32_t kCapabilityRetryMs = 10;
constexpr size_t kMaxErrorText = 255;

std::string OpenCommand(const std::string& path)
{
    return "open \"" + path + "\" type sequencer alias midi";
}

// A broken wave file is named once on stderr, however often the scripts ask for it.
void WarnRefusedWave(const std::string& path, const std::string& why)
{
    // Shared by every caller and every CGameAudio; the lock makes the check-and-insert a single
    // step across threads.
    static std::mutex lock;
    static std::set<std::string> warned;
    std::lock_guard<std::mutex> guard(lock);
    if (warned.insert(path).second)
        std::fprintf(stderr, "corvan: refused wave file \"%s\": %s\n", path.c_str(), why.c_str());
}

} // namespace

CGameAudio::CGameAudio(MusicDevice& music, SoundPlayer& sounds, GameClock& clock)
    : m_music(music), m_sounds(sounds), m_clock(clock)
{
    // Clears requests an earlier instance may have left, so none carries over.
    g_midiPlayRequest = false;
    g_midiStopRequest = false;
    g_midiReplayRequest = false;
}

CGameAudio::~CGameAudio()
{
    // The buffer is released before the player that made it is closed.
    ReleaseSounds();
}

std::string CGameAudio::MidiFile() const
{
    std::lock_guard<std::mutex> guard(m_midiLock);
    return m_midiFile;
}

bool CGameAudio::PlayMusic(const std::string& path)
{
    int platform = g_platformId;
    {
        std::lock_guard<std::mutex> guard(m_midiLock);
        // A request for the piece already named does nothing, even on the direct path.
        if (path == m_midiFile)
            return true;
        m_midiFile = path;
        // Set under the same lock StopMusicNow tests it under, so a stop on the worker cannot
        // forget the name between the two.
        if (platform == kPlatformWorker)
            g_midiPlayRequest = true;
    }
    // Platforms other than direct play nothing here; on the worker path the worker picks up the
    // request.
    if (platform != kPlatformDirect)
        return true;
    if (m_midiOpen)
        StopMusic();
    // Direct path: open, seek to the start and play with notification, so OnMusicNotify hears when
    // the piece ends.
    m_music.SendString(OpenCommand(path), nullptr, 0, false);
    m_music.SendString(kSeek, nullptr, 0, false);
    m_music.SendString(kPlayNotify, nullptr, 0, true);
    m_midiOpen = true;
    return true;
}

bool CGameAudio::StopMusic()
{
    int platform = g_platformId;
    if (platform == kPlatformWorker) {
        g_midiStopRequest = true;
    } else if (platform == kPlatformDirect) {
        // Platform values other than worker and direct make this call do nothing.
        m_music.SendString(kStop, nullptr, 0, false);
        m_music.SendString(kClose, nullptr, 0, false);
        m_midiOpen = false;
    }
    return true;
}

bool CGameAudio::StopMusicNow()
{
    // Runs on the worker and stops and closes whatever is open, whatever the platform.
    m_music.SendString(kStop, nullptr, 0, false);
    m_music.SendString(kClose, nullptr, 0, false);
    m_midiOpen = false;
    std::lock_guard<std::mutex> guard(m_midiLock);
    // The name is cleared so a later PlayMusic of the same piece is not taken as already playing.
    // A pending play request means the name is a newer one, which must be kept.
    if (!g_midiPlayRequest)
        m_midiFile.clear();
    return true;
}

bool CGameAudio::OpenAndPlay()
{
    std::string reply;
    m_music.SendString(kStatus, &reply, kStatusReplySize, false);
    // Any status reply means the device still has a piece open. A stop is queued and the play
    // request stays pending, so the next pass closes the old piece and a later pass opens the new
    // one.
    if (!reply.empty()) {
        g_midiStopRequest = true;
        return false;
    }
    std::string file = MidiFile();
    if (uint32_t error = m_music.SendString(OpenCommand(file), nullptr, 0, true)) {
        // Other open failures keep the play request pending and are tried again on the next pass.
        // A refused file is remembered so RunMusicRequests can drop the request.
        if (error == kMusicErrInvalidFile)
            m_refusedFile = file;
        return false;
    }
    // The name actually opened is kept, since m_midiFile may change before RunMusicRequests checks
    // it.
    m_openedFile = file;
    return RestartFromStart();
}

bool CGameAudio::RestartFromStart()
{
    if (uint32_t error = m_music.SendString(kSeekNotify, nullptr, 0, false)) {
        ShowMusicError(error, "Seek");
        return false;
    }
    // The sequencer normally answers "true" at once; one that never does would hold the worker
    // (and with it every tick) for ever, so the wait gives up after two seconds.
    uint32_t start = m_clock.Milliseconds();
    // Polls the capability every 10 ms until it answers true. On timeout it shows the last error,
    // or device-not-ready when there was none.
    for (;;) {
        std::string reply;
        uint32_t error = m_music.SendString(kCapability, &reply, kCapabilityReplySize, false);
        if (reply == "true")
            break;
        if (m_clock.Milliseconds() - start >= kCapabilityWaitMs) {
            ShowMusicError(error ? error : kMusicErrDeviceNotReady, " Wait");
            return false;
        }
        m_clock.SleepMs(kCapabilityRetryMs);
    }
    if (uint32_t error = m_music.SendString(kPlayFromStart, nullptr, 0, true)) {
        ShowMusicError(error, " Play");
        return false;
    }
    m_midiOpen = true;
    return true;
}

bool CGameAudio::PlayRequestStillFor(const std::string& opened)
{
    std::lock_guard<std::mutex> guard(m_midiLock);
    // The play request is cleared only when the name asked for is still the one opened; a newer
    // name keeps it set.
    if (m_midiFile != opened)
        return false;
    g_midiPlayRequest = false;
    return true;
}

void CGameAudio::RunMusicRequests()
{
    // Each flag is cleared before its step rather than after it, so a request made while the
    // step runs is carried out on a later pass instead of being wiped.
    if (g_midiStopRequest.exchange(false)) {
        // A stop wins over a pending play or replay on the same pass; those wait for later passes.
        StopMusicNow();
    } else if (g_midiPlayRequest) {
        // A newer name asked for while this one was opening keeps the request pending.
        if (OpenAndPlay())
            PlayRequestStillFor(m_openedFile);
        else if (!m_refusedFile.empty())
            // A file the synthesizer refuses is not opened again at every pass (the device has
            // said why); the same name asked for again waits for another piece in between.
            PlayRequestStillFor(std::exchange(m_refusedFile, std::string()));
    } else if (g_midiReplayRequest.exchange(false)) {
        // A failed restart re-arms the replay so a later pass tries again.
        if (!RestartFromStart())
            g_midiReplayRequest = true;
    }
}

void CGameAudio::OnMusicNotify(int code)
{
    // Only a successful notification for an open piece matters; other codes are ignored.
    if (code != kNotifySuccessful || !m_midiOpen)
        return;
    int platform = g_platformId;
    if (platform == kPlatformWorker) {
        // On the worker the piece is looped by asking for a replay.
        g_midiReplayRequest = true;
    } else if (platform == kPlatformDirect) {
        std::string reply;
        m_music.SendString(kStatus, &reply, kStatusReplySize, false);
        // The direct path loops in place, seeking and playing with notification again only when
        // the status reply begins with "st".
        if (reply.compare(0, 2, "st") == 0) {
            m_music.SendString(kSeek, nullptr, 0, false);
            m_music.SendString(kPlayNotify, nullptr, 0, true);
        }
    }
}

void CGameAudio::ShowMusicError(uint32_t error, const char* what)
{
    std::string text = m_music.ErrorText(error);
    // The device's text is cut to 255 characters before `what` is appended.
    if (text.size() > kMaxErrorText)
        text.resize(kMaxErrorText);
    ShowErrorBox(text + what);
}

bool CGameAudio::CreateSound()
{
    if (!m_sounds.Open())
        return false;
    // m_directSound is set only after Open succeeds, so a player that failed to open is never used
    // for buffers and never closed.
    m_directSound = &m_sounds;
    return true;
}

bool CGameAudio::LoadWave(const std::string& path, std::unique_ptr<SoundBuffer>& buffer, SoundPlayer* player)
{
    if (!player)
        return false;
    std::string file = ResolveGameFile(path);
    // Names that resolve to no file fail quietly; only files that are found but cannot be read as
    // waves are reported.
    if (file.empty())
        return false;
    std::string why;
    auto wave = ReadWaveFile(file, &why);
    if (!wave) {
        WarnRefusedWave(path, why);
        return false;
    }
    auto made = player->CreateBuffer(wave->format, wave->data);
    if (!made)
        return false;
    // buffer is replaced only on success; a failure leaves any earlier buffer as it was.
    buffer = std::move(made);
    return true;
}

void CGameAudio::LoadSelectSound()
{
    // If CreateSound fails, m_directSound stays null, LoadWave returns false and PlaySelectSound
    // then does nothing.
    CreateSound();
    LoadWave("MUSIC\\select_se.wav", m_selectSound, m_directSound);
}

void CGameAudio::PlaySelectSound()
{
    if (!m_selectSound)
        return;
    // Rewinding first makes a repeated press restart the sound rather than continue it.
    m_selectSound->SetCurrentPosition(0);
    m_selectSound->Play();
}

void CGameAudio::PlaySoundFile(const std::string& path)
{
    std::string file = ResolveGameFile(path);
    std::optional<WaveSound> wave;
    if (!file.empty()) {
        std::string why;
        wave = ReadWaveFile(file, &why);
        if (!wave)
            WarnRefusedWave(path, why);
    }
    // A missing or refused file is still passed to StartSound with no format and no data, and
    // counts as not active, so SoundFileRemainingMs reports 0.
    if (wave) {
        m_sounds.StartSound(path, &wave->format, wave->data);
        m_soundFileActive = true;
        // The end is now plus the wave's duration; a 1500 ms wave started at 10000 ends at 11500.
        m_soundFileEndsAt = m_clock.Milliseconds() + WaveDurationMs(wave->format, wave->data.size());
    } else {
        m_sounds.StartSound(path, nullptr, {});
        m_soundFileActive = false;
    }
}

uint32_t CGameAudio::SoundFileRemainingMs()
{
    if (!m_soundFileActive)
        return 0;
    // Signed, so the end is found across the clock's wrap-around.
    const int32_t left = static_cast<int32_t>(m_soundFileEndsAt - m_clock.Milliseconds());
    if (left > 0)
        return static_cast<uint32_t>(left);
    // The first call after the end clears the flag, so later calls return 0 at once.
    m_soundFileActive = false;
    return 0;
}

void CGameAudio::StopSoundFile()
{
    m_sounds.StopSound();
    m_soundFileActive = false;
}

void CGameAudio::ReleaseSounds()
{
    m_selectSound.reset();
    // Only a player that CreateSound opened is closed, and only once; clearing the pointer makes a
    // second release do nothing.
    if (m_directSound) {
        m_directSound->Close();
        m_directSound = nullptr;
    }
}
