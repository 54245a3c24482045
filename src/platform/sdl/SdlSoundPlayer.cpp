/*
 * Plays wave effects and the scene's sound through the shared SDL mixer. Convert turns input
 * samples into the mixer's format. CreateBuffer gives each effect buffer a channel of its own, and
 * the Buffer plays straight from its converted samples, then hands the channel back when
 * destroyed. The scene's sound uses the mixer's reserved sync channel. Its samples stay in the
 * player until the next StartSound or StopSound. Open must succeed before CreateBuffer makes any
 * buffer.
 */
#include "platform/sdl/SdlSoundPlayer.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

class SdlSoundPlayer::Buffer final : public SoundBuffer {
public:
    Buffer(std::shared_ptr<SdlMixer> mixer, std::vector<uint8_t> samples, int channel)
        : m_mixer(std::move(mixer)), m_samples(std::move(samples)), m_channel(channel)
    {
        // Bytes per frame, so the cursor can be kept on frame boundaries; 16-bit stereo gives 2 *
        // 2 = 4.
        m_frameBytes = (SDL_AUDIO_BITSIZE(m_mixer->Format()) / 8) * m_mixer->Channels();
    }
    ~Buffer() override { m_mixer->FreeChannel(m_channel); }

    void SetCurrentPosition(uint32_t byteOffset) override
    {
        m_cursor = std::min<size_t>(byteOffset, m_samples.size());
        // Rounds down to a whole frame: with 4-byte frames, offset 10 becomes 8.
        m_cursor -= m_cursor % m_frameBytes;
        m_cursorMoved = true;
    }

    bool Play() override
    {
        bool playing = Mix_Playing(m_channel) != 0;
        // A buffer still playing from an unmoved cursor goes on instead of restarting.
        if (playing && !m_cursorMoved)
            return true;
        m_cursorMoved = false;
        // A cursor at or past the end leaves nothing to play, which still counts as success.
        if (m_cursor >= m_samples.size())
            return true;
        // The chunk only views m_samples (allocated 0 marks the memory as not its own), so the
        // samples must outlive the play; the destructor's FreeChannel halts it first.
        m_view.allocated = 0;
        m_view.abuf = m_samples.data() + m_cursor;
        m_view.alen = static_cast<Uint32>(m_samples.size() - m_cursor);
        m_view.volume = MIX_MAX_VOLUME;
        // Playing on its own channel replaces what that channel was playing: a restart.
        return Mix_PlayChannel(m_channel, &m_view, 0) == m_channel;
    }

private:
    std::shared_ptr<SdlMixer> m_mixer;
    std::vector<uint8_t> m_samples;
    int m_channel;
    size_t m_frameBytes = 4;
    size_t m_cursor = 0;
    bool m_cursorMoved = false;
    Mix_Chunk m_view{};
};

SdlSoundPlayer::SdlSoundPlayer() : m_mixer(SdlMixer::Acquire()) {}

SdlSoundPlayer::~SdlSoundPlayer()
{
    // Halts the sync channel before m_sceneSound, which it reads from, is destroyed.
    StopSound();
}

bool SdlSoundPlayer::Open()
{
    m_open = m_mixer != nullptr;
    return m_open;
}

void SdlSoundPlayer::Close()
{
    m_open = false;
}

std::vector<uint8_t> SdlSoundPlayer::Convert(const WaveFormat& format, std::span<const uint8_t> data)
{
    SDL_AudioCVT cvt;
    SDL_AudioFormat from = format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    if (SDL_BuildAudioCVT(&cvt, from, static_cast<Uint8>(format.channels), static_cast<int>(format.samplesPerSec),
                          m_mixer->Format(), static_cast<Uint8>(m_mixer->Channels()), m_mixer->Frequency()) < 0)
        return {};
    cvt.len = static_cast<int>(data.size());
    // SDL converts in place and may need len * len_mult bytes of room for the result.
    std::vector<uint8_t> work(data.size() * static_cast<size_t>(cvt.len_mult));
    std::memcpy(work.data(), data.data(), data.size());
    cvt.buf = work.data();
    if (SDL_ConvertAudio(&cvt) != 0)
        return {};
    // len_cvt is the converted length, which can be shorter or longer than the input.
    work.resize(static_cast<size_t>(cvt.len_cvt));
    return work;
}

std::unique_ptr<SoundBuffer> SdlSoundPlayer::CreateBuffer(const WaveFormat& format, std::span<const uint8_t> data)
{
    if (!m_open || data.empty())
        return nullptr;
    std::vector<uint8_t> samples = Convert(format, data);
    if (samples.empty())
        return nullptr;
    int channel = m_mixer->AllocateChannel();
    // Sixteen channels, one of them reserved for the sync sound, allow at most fifteen live
    // buffers; beyond that none is made.
    if (channel < 0)
        return nullptr;
    return std::make_unique<Buffer>(m_mixer, std::move(samples), channel);
}

void SdlSoundPlayer::StartSound(const std::string&, const WaveFormat* format, std::span<const uint8_t> samples)
{
    // The channel stops before its samples are replaced: the mixer reads them as it plays.
    StopSound();
    if (!format || !m_mixer)
        return;
    m_sceneSound = Convert(*format, samples);
    if (m_sceneSound.empty())
        return;
    // Reset so the chunk views m_sceneSound rather than owning memory.
    m_sceneChunk = Mix_Chunk{};
    m_sceneChunk.abuf = m_sceneSound.data();
    m_sceneChunk.alen = static_cast<Uint32>(m_sceneSound.size());
    m_sceneChunk.volume = MIX_MAX_VOLUME;
    Mix_PlayChannel(SdlMixer::kSyncChannel, &m_sceneChunk, 0);
}

void SdlSoundPlayer::StopSound()
{
    if (m_mixer)
        Mix_HaltChannel(SdlMixer::kSyncChannel);
    m_sceneSound.clear();
}

void SdlSoundPlayer::SetVolume(int percent)
{
    // Channel -1 sets every channel, effects and scene sound alike; 50 percent gives 50 * 128 /
    // 100 = 64.
    if (m_mixer)
        Mix_Volume(-1, std::clamp(percent, 0, 100) * MIX_MAX_VOLUME / 100);
}
