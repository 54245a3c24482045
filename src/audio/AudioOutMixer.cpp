/*
 * Writes everything a headless run plays into a 16-bit stereo wave file at kRate. Each tap call
 * first renders audio up to its timestamp through RenderTo and only then changes state (new piece,
 * new voice, new volume), so each change lands on the sample its time maps to; every tap call
 * holds m_lock. Music comes from a FluidSynth player over a synth loaded with the SoundFont.
 * Effects are kept as Voices and resampled frame by frame as they are mixed. The header is first
 * written with zero sizes and then patched by Finish, which commits the AtomicFile.
 */
#include "audio/AudioOutMixer.h"

#include <algorithm>
#include <cstring>
#include <fluidsynth.h>

#include "platform/FileReader.h"
#include "platform/MidiCheck.h"

namespace {

void Put(std::vector<uint8_t>& out, const char* text)
{
    out.insert(out.end(), text, text + std::strlen(text));
}

// Little-endian, as RIFF needs: 0x1234 is written as 0x34 and then 0x12.
void Put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

// Reads one sample as signed 16-bit. 8-bit PCM is unsigned around 128, so it is centred and scaled
// up: 200 becomes (200 - 128) << 8 = 18432, and 128 becomes 0. 16-bit samples are read
// little-endian.
int16_t SampleAt(const WaveFormat& format, std::span<const uint8_t> data, size_t frame, int channel)
{
    size_t at = frame * format.blockAlign + size_t(channel) * (format.bitsPerSample / 8);
    if (format.bitsPerSample == 8)
        return static_cast<int16_t>((int(data[at]) - 128) << 8);
    return static_cast<int16_t>(data[at] | (data[at + 1] << 8));
}

} // namespace

uint64_t ResampledFrames(const WaveFormat& format, size_t dataBytes, int rate)
{
    // Formats SampleAt cannot read, and a zero block size or rate that would divide by zero, give
    // no frames, so SoundStarted drops such a sound.
    if (format.blockAlign == 0 || format.samplesPerSec == 0 || (format.bitsPerSample != 8 && format.bitsPerSample != 16))
        return 0;
    // Whole source frames are scaled to the output rate: 44100 bytes of 16-bit mono at 22050 Hz
    // are 22050 frames, which become 44100 frames at 44.1 kHz.
    return uint64_t(dataBytes / format.blockAlign) * uint64_t(rate) / format.samplesPerSec;
}

void ResampledFrame(const WaveFormat& format, std::span<const uint8_t> data, int rate, uint64_t i, int16_t out[2])
{
    const size_t frames = data.size() / format.blockAlign;
    // Linear interpolation between neighbouring source frames.
    const uint64_t pos = i * format.samplesPerSec * 256 / uint64_t(rate);
    // pos is the source position in 1/256ths of a frame. From 22050 Hz to 44100 Hz, output frame 3
    // gives pos = 3 * 22050 * 256 / 44100 = 384, so a = 1 and frac = 128, halfway to frame 2.
    // Clamping to the last frame keeps the end from reading past the data.
    const size_t a = std::min<size_t>(size_t(pos >> 8), frames - 1);
    const size_t b = std::min<size_t>(a + 1, frames - 1);
    const int frac = int(pos & 255);
    for (int c = 0; c < 2; ++c) {
        // A mono source feeds the same sample to both channels.
        const int ch = format.channels == 2 ? c : 0;
        const int va = SampleAt(format, data, a, ch);
        const int vb = SampleAt(format, data, b, ch);
        out[c] = static_cast<int16_t>(va + (vb - va) * frac / 256);
    }
}

AudioOutMixer::AudioOutMixer(const std::filesystem::path& out, const std::string& soundfont, uint32_t startMs)
    : m_out(out), m_startMs(startMs)
{
    // A header with zero sizes fills the first 44 bytes until Finish writes the real sizes.
    const std::vector<uint8_t> header = Header(0);
    // Without a writable file the mixer stays unusable: Ok() is false and RenderTo does nothing.
    if (!m_file.Open(out) || !m_file.Write(header.data(), header.size())) {
        SayWriteFailure();
        return;
    }

    // FluidSynth reports every missing driver on stderr; only errors matter here, once each.
    QuietSynthesizerLog();
    // Effects still mix with no SoundFont; m_synth stays null and RenderTo skips the music.
    if (soundfont.empty()) {
        std::fprintf(stderr, "corvan: no SoundFont found; the audio output has no music\n");
        return;
    }
    m_settings = new_fluid_settings();
    fluid_settings_setnum(m_settings, "synth.sample-rate", kRate);
    fluid_settings_setint(m_settings, "synth.lock-memory", 0);
    // The synthesizer's default gain leaves General MIDI pieces far below the effects.
    fluid_settings_setnum(m_settings, "synth.gain", 0.6);
    // Rendering offline gains nothing from worker threads, and keeps the run deterministic.
    fluid_settings_setint(m_settings, "synth.cpu-cores", 1);
    m_synth = new_fluid_synth(m_settings);
    // A failed load frees the synth and leaves it null; the settings stay allocated until the
    // destructor.
    if (!m_synth || fluid_synth_sfload(m_synth, soundfont.c_str(), 1) == FLUID_FAILED) {
        std::fprintf(stderr, "corvan: cannot load the SoundFont \"%s\"; the audio output has no music\n",
                     soundfont.c_str());
        if (m_synth)
            delete_fluid_synth(m_synth);
        m_synth = nullptr;
    }
}

AudioOutMixer::~AudioOutMixer()
{
    // Finish comes first so the header is patched even when nobody called it. The player goes
    // before the synth it was built on, and the synth before its settings.
    Finish();
    StopPlayer();
    if (m_synth)
        delete_fluid_synth(m_synth);
    if (m_settings)
        delete_fluid_settings(m_settings);
}

std::vector<uint8_t> AudioOutMixer::Header(uint32_t dataBytes) const
{
    std::vector<uint8_t> out;
    Put(out, "RIFF");
    // The RIFF size counts everything after its own 8 bytes: the 36 remaining header bytes plus
    // the data.
    Put32(out, 36 + dataBytes);
    Put(out, "WAVEfmt ");
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, 2);
    Put32(out, kRate);
    // Byte rate and block align for 2 channels of 16 bits, which is 4 bytes a frame.
    Put32(out, kRate * 4);
    Put16(out, 4);
    Put16(out, 16);
    Put(out, "data");
    Put32(out, dataBytes);
    return out;
}

void AudioOutMixer::SayWriteFailure()
{
    std::fprintf(stderr, "corvan: %s; no audio output is written\n", WriteFailure(m_out, m_file.Why()).c_str());
}

bool AudioOutMixer::Finish()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A repeated call writes nothing more and only reports whether the file has recorded no
    // failure.
    if (m_finished)
        return m_file.Why().empty();
    m_finished = true;
    if (!m_file.IsOpen())
        return false;
    // Four bytes a frame, capped so that 36 + size still fits the 32-bit RIFF field.
    uint64_t bytes = std::min<uint64_t>(m_frames * 4, 0xFFFFFFFFull - 36);
    const std::vector<uint8_t> header = Header(static_cast<uint32_t>(bytes));
    if (!m_file.WriteAt(0, header.data(), header.size()) || !m_file.Commit()) {
        SayWriteFailure();
        return false;
    }
    return true;
}

void AudioOutMixer::StopPlayer()
{
    if (!m_player)
        return;
    fluid_player_stop(m_player);
    delete_fluid_player(m_player);
    m_player = nullptr;
    // Notes still sounding when the player is dropped are silenced and the synth is reset, so the
    // next piece starts clean.
    fluid_synth_all_sounds_off(m_synth, -1);
    fluid_synth_system_reset(m_synth);
}

void AudioOutMixer::MusicStarted(const std::filesystem::path& file, uint32_t, uint32_t atMs)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Rendering comes first so the old piece plays right up to atMs; the start offset argument is
    // not used.
    RenderTo(atMs);
    if (!m_synth)
        return;
    StopPlayer();
    // The synthesizer gets the file as the devices checked it: in the standard's form.
    std::vector<uint8_t> bytes;
    // A file that cannot be read or converted leaves no player, so music stays silent until the
    // next piece; the old piece has already been stopped.
    if (!ReadRegularFile(file, kMaxMidiFileBytes, bytes).Ok())
        return;
    std::optional<std::vector<uint8_t>> standard = StandardMidi(bytes);
    if (!standard)
        return;
    m_player = new_fluid_player(m_synth);
    // A player that cannot take the bytes or cannot start is deleted again.
    if (!m_player || fluid_player_add_mem(m_player, standard->data(), standard->size()) != FLUID_OK ||
        fluid_player_play(m_player) != FLUID_OK) {
        if (m_player)
            delete_fluid_player(m_player);
        m_player = nullptr;
    }
}

void AudioOutMixer::MusicStopped(uint32_t atMs)
{
    std::lock_guard<std::mutex> guard(m_lock);
    RenderTo(atMs);
    if (m_synth)
        StopPlayer();
}

void AudioOutMixer::SoundStarted(const void* voice, const WaveFormat& format, std::span<const uint8_t> data, uint32_t atMs)
{
    std::lock_guard<std::mutex> guard(m_lock);
    RenderTo(atMs);
    // A voice key that is already playing is replaced, so restarting a sound does not layer two
    // copies.
    std::erase_if(m_voices, [voice](const Voice& v) { return v.key == voice; });
    const uint64_t frames = ResampledFrames(format, data.size(), kRate);
    // Empty data or unreadable formats give zero frames and are not stored.
    if (frames > 0)
        m_voices.push_back({voice, format, std::vector<uint8_t>(data.begin(), data.end()), 0, frames});
}

void AudioOutMixer::AdvanceTo(uint32_t atMs)
{
    std::lock_guard<std::mutex> guard(m_lock);
    RenderTo(atMs);
}

void AudioOutMixer::MusicVolume(int percent, uint32_t atMs)
{
    std::lock_guard<std::mutex> guard(m_lock);
    RenderTo(atMs);
    // The new level applies from atMs on, because the audio before that was just rendered at the
    // old level.
    m_musicVolume = std::clamp(percent, 0, 100);
}

void AudioOutMixer::SoundVolume(int percent, uint32_t atMs)
{
    std::lock_guard<std::mutex> guard(m_lock);
    RenderTo(atMs);
    m_soundVolume = std::clamp(percent, 0, 100);
}

void AudioOutMixer::RenderTo(uint32_t atMs)
{
    if (!m_file.IsOpen())
        return;
    // The difference is signed, so a time before startMs renders nothing and the clock's
    // wrap-around is crossed.
    int32_t since = static_cast<int32_t>(atMs - m_startMs);
    if (since <= 0)
        return;
    // Frames due by atMs: 1500 ms after the start gives 1500 * 44100 / 1000 = 66150 frames,
    // rendered in blocks of at most 1024.
    uint64_t target = uint64_t(since) * kRate / 1000;
    constexpr int kBlock = 1024;
    std::vector<int16_t> block(kBlock * 2);
    while (m_frames < target) {
        int n = static_cast<int>(std::min<uint64_t>(kBlock, target - m_frames));
        // The block is zeroed because the synth may be absent and the voices add into it.
        std::fill(block.begin(), block.begin() + n * 2, 0);
        if (m_synth) {
            // Left samples go to offset 0 and right samples to offset 1, each with stride 2, which
            // gives interleaved stereo.
            fluid_synth_write_s16(m_synth, n, block.data(), 0, 2, block.data(), 1, 2);
            if (m_musicVolume != 100)
                for (int i = 0; i < n * 2; ++i)
                    block[i] = static_cast<int16_t>(block[i] * m_musicVolume / 100);
        }
        for (Voice& v : m_voices) {
            // Each voice advances its own output frame; a voice that ends within the block just
            // stops adding.
            for (int i = 0; i < n && v.next < v.frames; ++i, ++v.next) {
                int16_t frame[2];
                ResampledFrame(v.format, v.data, kRate, v.next, frame);
                // Effects are scaled by the sound volume and the sum is clamped to 16 bits, so
                // loud overlaps clip instead of wrapping.
                for (int c = 0; c < 2; ++c)
                    block[i * 2 + c] = static_cast<int16_t>(
                        std::clamp(int(block[i * 2 + c]) + int(frame[c]) * m_soundVolume / 100, -32768, 32767));
            }
        }
        // Voices that have finished are removed only after the whole block is mixed.
        std::erase_if(m_voices, [](const Voice& v) { return v.next >= v.frames; });
        // A failed write drops the temporary; the rest of the run stays silent.
        if (!m_file.Write(block.data(), sizeof(int16_t) * size_t(n) * 2)) {
            SayWriteFailure();
            return;
        }
        // m_frames counts only written frames, so the header Finish writes matches the file.
        m_frames += n;
    }
}
