/*
 * Plays MIDI music through the web page. LoadFile reads and checks a file, writes its standard
 * form to a new path in a temporary folder and records its length. StartPlay hands that path to
 * the page and notes the browser clock. StopPlay and PlayHasEnded work out the position from the
 * time elapsed since StartPlay, not from the page, so StartPlay sets m_started, m_playFrom and
 * m_playStart together. UnloadFile stops any play and deletes the written file.
 */
#include "platform/web/WebMusicDevice.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "data/AtomicFile.h"
#include "platform/FileReader.h"
#include "platform/MidiCheck.h"
#include "platform/headless/MidiLength.h"
#include "platform/web/WebPage.h"

namespace {

constexpr const char* kMusicFolder = "/tmp/corvan-music";

} // namespace

uint32_t WebMusicDevice::LoadFile(const std::string&, const std::filesystem::path& file)
{
    std::vector<uint8_t> bytes;
    const FileReadResult read = ReadRegularFile(file, kMaxMidiFileBytes, bytes);
    ReportUnreadFile(file.string(), read);
    if (!read.Ok())
        return kMusicErrFileNotFound;
    std::optional<PlayableMidi> midi = CheckMidi(bytes, m_refusal);
    if (!midi)
        return kMusicErrInvalidFile;
    std::error_code ec;
    std::filesystem::create_directories(kMusicFolder, ec);
    // A new name per file, so the page never plays what it cached for an earlier one.
    m_path = std::string(kMusicFolder) + "/music-" + std::to_string(++m_loads) + ".mid";
    std::string why;
    if (!WriteFileAtomically(m_path, midi->standard.data(), midi->standard.size(), &why)) {
        m_refusal = WriteFailure(m_path, why);
        m_path.clear();
        return kMusicErrInvalidFile;
    }
    // A very short file still counts as playing for kShortestLoopMs, so PlayHasEnded does not
    // report its end at once.
    m_lengthMs = std::max(midi->lengthMs, kShortestLoopMs);
    return 0;
}

void WebMusicDevice::UnloadFile()
{
    // The page is told to stop only if a play was started since the last stop or unload.
    if (m_started)
        WebPage::MusicStop();
    if (!m_path.empty()) {
        std::error_code ec;
        std::filesystem::remove(m_path, ec);
    }
    m_path.clear();
    m_lengthMs = 0;
    m_started = false;
}

bool WebMusicDevice::StartPlay(uint32_t fromMs)
{
    if (m_path.empty())
        return false;
    WebPage::MusicPlay(m_path, false, fromMs);
    m_playFrom = fromMs;
    m_playStart = emscripten_get_now();
    m_started = true;
    return true;
}

uint32_t WebMusicDevice::StopPlay()
{
    // Clamped to the length: a play from 1000 ms with 5000 ms elapsed on a 4000 ms file returns
    // 4000.
    const uint32_t position = std::min(m_lengthMs, m_playFrom + ElapsedMs());
    m_started = false;
    WebPage::MusicStop();
    return position;
}

bool WebMusicDevice::PlayHasEnded()
{
    // By the file's length alone, as on the desktop.
    return m_started && m_playFrom + ElapsedMs() >= m_lengthMs;
}

uint32_t WebMusicDevice::ElapsedMs() const
{
    // A clock reading before m_playStart counts as zero, and the double is truncated to whole
    // milliseconds.
    return m_started ? uint32_t(std::max(0.0, emscripten_get_now() - m_playStart)) : 0;
}

void WebMusicDevice::SetVolume(int percent)
{
    WebPage::MusicSetVolume(std::clamp(percent, 0, 100));
}
