/*
 * Stands in for a sequencer by treating play position as arithmetic on a GameClock. StartPlay
 * records the clock time at which position 0 would have played, and StopPlay and PlayHasEnded
 * measure against that time. SequencerDevice calls these hooks while it holds m_lock, the same
 * mutex that the readers and test setters here take, so logs and injected failures can be used
 * from another thread. Timing events also go to the optional AudioTap, dated by the clock.
 */
#include "platform/headless/HeadlessMusicDevice.h"

#include "platform/FileReader.h"
#include "platform/MidiCheck.h"

#include <algorithm>

HeadlessMusicDevice::HeadlessMusicDevice(GameClock& clock, AudioTap* tap) : m_clock(clock), m_tap(tap) {}

void HeadlessMusicDevice::SetVolume(int percent)
{
    if (m_tap)
        m_tap->MusicVolume(percent, m_clock.Milliseconds());
}

std::vector<HeadlessMusicDevice::Entry> HeadlessMusicDevice::Entries()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_entries;
}

std::vector<std::string> HeadlessMusicDevice::Commands()
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<std::string> out;
    for (const Entry& e : m_entries)
        out.push_back(e.command);
    return out;
}

std::vector<int> HeadlessMusicDevice::Notifications()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_notifications;
}

void HeadlessMusicDevice::ClearLog()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_entries.clear();
    m_notifications.clear();
}

void HeadlessMusicDevice::FailCommand(const std::string& prefix, uint32_t error, int times)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_failures.push_back({prefix, error, times});
}

void HeadlessMusicDevice::SetReady(bool ready)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_ready = ready;
}

uint32_t HeadlessMusicDevice::LoadedLengthMs()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lengthMs;
}

void HeadlessMusicDevice::Poll()
{
    // The base Poll runs first, so an end it notices reaches the tap as MusicStopped before the
    // tap is moved on.
    SequencerDevice::Poll();
    if (m_tap)
        m_tap->AdvanceTo(m_clock.Milliseconds());
}

uint32_t HeadlessMusicDevice::LoadFile(const std::string&, const std::filesystem::path& file)
{
    std::vector<uint8_t> bytes;
    const FileReadResult read = ReadRegularFile(file, kMaxMidiFileBytes, bytes);
    ReportUnreadFile(file.string(), read);
    // Said once above; a file that cannot be read is a missing file to the game.
    if (!read.Ok())
        return kMusicErrFileNotFound;
    // m_refusal goes to CheckMidi so that a reason for refusing the file can reach the error box
    // that SequencerDevice::Open shows; Open clears it before each load.
    const std::optional<PlayableMidi> midi = CheckMidi(bytes, m_refusal);
    if (!midi)
        return kMusicErrInvalidFile;
    m_file = file;
    // The length is raised to at least kShortestLoopMs, so a file with almost no events still
    // plays that long before its end is reported.
    m_lengthMs = std::max(midi->lengthMs, kShortestLoopMs);
    return 0;
}

void HeadlessMusicDevice::UnloadFile()
{
    m_file.clear();
    m_lengthMs = 0;
}

bool HeadlessMusicDevice::StartPlay(uint32_t fromMs)
{
    m_playFrom = fromMs;
    // Unsigned subtraction keeps this right early in a run: at clock 1000 with fromMs 3000,
    // m_startedAt wraps to 2^32 - 2000, and now - m_startedAt still gives 3000.
    m_startedAt = m_clock.Milliseconds() - fromMs;
    if (m_tap)
        m_tap->MusicStarted(m_file, fromMs, m_clock.Milliseconds());
    return true;
}

uint32_t HeadlessMusicDevice::StopPlay()
{
    uint32_t now = m_clock.Milliseconds();
    uint32_t position = now - m_startedAt;
    // An end that is due but not yet noticed stops at the end, not past it.
    if (position > m_lengthMs)
        position = m_lengthMs;
    if (m_tap)
        m_tap->MusicStopped(m_startedAt + position);
    return position;
}

bool HeadlessMusicDevice::PlayHasEnded()
{
    return m_clock.Milliseconds() - m_startedAt >= m_lengthMs;
}

uint32_t HeadlessMusicDevice::InjectedError(std::string_view command)
{
    for (auto it = m_failures.begin(); it != m_failures.end(); ++it) {
        if (command.substr(0, it->prefix.size()) != it->prefix)
            continue;
        uint32_t error = it->error;
        // The loop returns right after erasing, so the invalidated iterator is never used again.
        if (--it->times <= 0)
            m_failures.erase(it);
        return error;
    }
    return 0;
}

void HeadlessMusicDevice::NoteCommand(std::string_view command, uint32_t error, std::string_view reply,
                                      bool notifyWindow)
{
    // SequencerDevice calls this, and NoteNotify, with m_lock already held, so neither takes a
    // lock of its own.
    m_entries.push_back({std::string(command), error, std::string(reply), notifyWindow, m_clock.Milliseconds()});
}

void HeadlessMusicDevice::NoteNotify(int code)
{
    m_notifications.push_back(code);
}
