/*
 * Plays sound effects by writing each sound as a WAV file under a temporary folder and asking the
 * page to play that path. CreateBuffer writes one numbered file per buffer and wraps its path in a
 * WebSoundBuffer, whose Play asks the page again each time. StartSound stops the current sound,
 * overwrites one shared file and plays it at once. Open and Close only set the flag that
 * CreateBuffer checks; StartSound does not check it.
 */
#include "platform/web/WebSoundPlayer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "data/AtomicFile.h"
#include "platform/web/WebPage.h"

namespace {

// The page's copies live outside the save folder, so writing them is never persisted.
constexpr const char* kSoundFolder = "/tmp/corvan-sounds";

// Appends the low `bytes` bytes of v, least significant first: v = 0x1234 with 2 bytes gives 0x34,
// then 0x12.
void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

std::string WriteSound(const std::string& name, const WaveFormat& format, std::span<const uint8_t> samples)
{
    std::error_code ec;
    std::filesystem::create_directories(kSoundFolder, ec);
    // The name is used as given, so writing the same name again replaces the earlier file.
    const std::string path = std::string(kSoundFolder) + "/" + name + ".wav";
    const std::vector<uint8_t> bytes = WaveFileBytes(format, samples);
    std::string why;
    if (!WriteFileAtomically(path, bytes.data(), bytes.size(), &why)) {
        std::fprintf(stderr, "corvan: %s\n", WriteFailure(path, why).c_str());
        // An empty path signals failure to both callers.
        return "";
    }
    return path;
}

class WebSoundBuffer final : public SoundBuffer {
public:
    explicit WebSoundBuffer(std::string path) : m_path(std::move(path)) {}
    // The page plays a buffer from its start.
    void SetCurrentPosition(uint32_t) override {}
    bool Play() override { return WebPage::SoundPlay(m_path) != 0; }

private:
    std::string m_path;
};

} // namespace

std::vector<uint8_t> WaveFileBytes(const WaveFormat& format, std::span<const uint8_t> samples)
{
    std::vector<uint8_t> out;
    const uint32_t dataBytes = uint32_t(samples.size());
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts everything after its own field: 4 bytes for "WAVE", 24 for the fmt
    // chunk with its header and 8 for the data chunk header, hence 36 plus the samples.
    PutLe(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // The fmt chunk body is the 16 bytes of the six fields written just below.
    PutLe(out, 16, 4);
    PutLe(out, format.formatTag, 2);
    PutLe(out, format.channels, 2);
    PutLe(out, format.samplesPerSec, 4);
    PutLe(out, format.avgBytesPerSec, 4);
    PutLe(out, format.blockAlign, 2);
    PutLe(out, format.bitsPerSample, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLe(out, dataBytes, 4);
    out.insert(out.end(), samples.begin(), samples.end());
    return out;
}

bool WebSoundPlayer::Open()
{
    m_open = true;
    return true;
}

void WebSoundPlayer::Close()
{
    m_open = false;
}

std::unique_ptr<SoundBuffer> WebSoundPlayer::CreateBuffer(const WaveFormat& format, std::span<const uint8_t> data)
{
    if (!m_open || data.empty())
        return nullptr;
    // The counter gives each buffer its own file, so a later buffer does not overwrite one still
    // held.
    std::string path = WriteSound("buffer-" + std::to_string(++m_buffers), format, data);
    if (path.empty())
        return nullptr;
    return std::make_unique<WebSoundBuffer>(std::move(path));
}

void WebSoundPlayer::StartSound(const std::string&, const WaveFormat* format, std::span<const uint8_t> samples)
{
    // Stopping first means only one scene sound plays at a time, even when the new one is empty.
    StopSound();
    if (!format || samples.empty())
        return;
    const std::string path = WriteSound("scene", *format, samples);
    if (!path.empty())
        WebPage::SoundPlay(path);
}

void WebSoundPlayer::StopSound()
{
    WebPage::SoundStop();
}

void WebSoundPlayer::SetVolume(int percent)
{
    WebPage::SoundSetVolume(std::clamp(percent, 0, 100));
}
