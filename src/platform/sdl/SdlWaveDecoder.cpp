/*
 * Decodes a RIFF WAVE file held in memory into 16-bit little-endian PCM, mono or stereo, at the
 * file's own rate. The header and the data chunk's size are checked by hand first. SDL then loads
 * the samples, their length is checked against the limits, and an SDL audio stream converts them.
 * Each refusal stores its reason in why when that is not null and returns no value.
 */
#include "platform/WaveDecoder.h"

#include <SDL.h>

#include <cstring>
#include <memory>

namespace {

// Reads a little-endian 32-bit value from four bytes.
uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

// Returns false so a check can read as condition || Refuse(...).
bool Refuse(std::string* why, std::string reason)
{
    if (why)
        *why = std::move(reason);
    return false;
}

// SDL decodes a "data" chunk cut short up to where it stops; a chunk that claims more than the
// file holds is a damaged file here, refused as before.
bool DataChunkIsWhole(std::span<const uint8_t> bytes, std::string* why)
{
    // Chunks start after the 12-byte header ("RIFF", size, "WAVE"); each has a 4-byte id and a
    // 4-byte size.
    size_t at = 12;
    // The caller has checked 12 bytes and the scan keeps at within the file, so this cannot
    // underflow; fewer than 8 bytes left means no further chunk header.
    while (bytes.size() - at >= 8) {
        const uint32_t size = Le32(bytes.data() + at + 4);
        const size_t body = at + 8;
        if (std::memcmp(bytes.data() + at, "data", 4) == 0)
            return size <= bytes.size() - body || Refuse(why, "the \"data\" chunk runs past the end of the file");
        // A non-data chunk that overruns the file ends the scan without refusing; SDL judges the
        // file then.
        if (size > bytes.size() - body)
            break;
        // Bodies are padded to even length: a 5-byte chunk at offset 12 moves on to 12 + 8 + 5 + 1
        // = 26.
        at = body + size + (size & 1);
        if (at > bytes.size())
            break;
    }
    return true;  // no data chunk: SDL says so
}

std::string Duration(uint64_t seconds)
{
    // Whole units round down: 7300 seconds reads as "2 hours", 150 as "2 minutes", 119 as "119
    // seconds".
    if (seconds >= 2 * 3600)
        return std::to_string(seconds / 3600) + " hours";
    if (seconds >= 2 * 60)
        return std::to_string(seconds / 60) + " minutes";
    return std::to_string(seconds) + " seconds";
}

// Releases SDL's decoded buffer with SDL_FreeWAV on every return path.
struct SdlFree {
    void operator()(Uint8* p) const { SDL_FreeWAV(p); }
};

} // namespace

std::optional<DecodedWave> DecodeWave(std::span<const uint8_t> bytes, std::string* why)
{
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        Refuse(why, "not a RIFF \"WAVE\" file");
        return std::nullopt;
    }
    if (!DataChunkIsWhole(bytes, why))
        return std::nullopt;
    // The RIFF size is read but never trusted past the file's end; a last block cut short is
    // dropped, as most players do.
    SDL_SetHint(SDL_HINT_WAVE_RIFF_CHUNK_SIZE, "ignorezero");
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "dropblock");
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec fileFormat{};
    Uint8* raw = nullptr;
    Uint32 rawBytes = 0;
    // Passing 1 has SDL_LoadWAV_RW close the stream itself, whether or not it succeeds.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &fileFormat, &raw, &rawBytes)) {
        Refuse(why, std::string("SDL cannot decode it: ") + SDL_GetError());
        return std::nullopt;
    }
    std::unique_ptr<Uint8, SdlFree> decoded(raw);
    const uint32_t frameBytes = (SDL_AUDIO_BITSIZE(fileFormat.format) / 8) * fileFormat.channels;
    if (frameBytes == 0 || fileFormat.freq <= 0) {
        Refuse(why, "a sample format SDL cannot describe");
        return std::nullopt;
    }
    // Integer division drops a trailing partial frame.
    const uint64_t frames = rawBytes / frameBytes;
    if (frames == 0) {
        Refuse(why, "no samples");
        return std::nullopt;
    }
    const uint64_t seconds = frames / uint64_t(fileFormat.freq);
    // More than two channels are mixed down to stereo by the stream below.
    const int channels = fileFormat.channels >= 2 ? 2 : 1;
    // The decoded size is 2 bytes per sample per channel: 441000 stereo frames make 441000 * 2 * 2
    // = 1764000 bytes.
    if (seconds > kMaxWaveSeconds || frames * 2 * channels > kMaxDecodedWaveBytes) {
        Refuse(why, "it claims " + Duration(seconds) + " of sound (" + std::to_string(frames) + " samples at " +
                        std::to_string(fileFormat.freq) + " Hz), more than a sound may last (" +
                        Duration(kMaxWaveSeconds) + ", " + std::to_string(kMaxDecodedWaveBytes >> 20) + " MiB)");
        return std::nullopt;
    }

    // Rate in equals rate out; only the sample format and channel count change.
    SDL_AudioStream* stream = SDL_NewAudioStream(fileFormat.format, fileFormat.channels, fileFormat.freq, AUDIO_S16LSB,
                                                 static_cast<Uint8>(channels), fileFormat.freq);
    if (!stream) {
        Refuse(why, std::string("SDL cannot convert it: ") + SDL_GetError());
        return std::nullopt;
    }
    DecodedWave wave;
    bool ok = SDL_AudioStreamPut(stream, decoded.get(), static_cast<int>(frames * frameBytes)) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    // Freed once the stream holds its own copy.
    decoded.reset();
    if (ok) {
        wave.data.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)));
        const int got = SDL_AudioStreamGet(stream, wave.data.data(), static_cast<int>(wave.data.size()));
        ok = got >= 0;
        // Trims to whole output frames; a failed read leaves the data empty, which is refused
        // below.
        wave.data.resize(ok ? size_t(got) - size_t(got) % (2 * channels) : 0);
    }
    SDL_FreeAudioStream(stream);
    if (!ok || wave.data.empty()) {
        Refuse(why, std::string("SDL cannot convert it: ") + SDL_GetError());
        return std::nullopt;
    }
    wave.format.formatTag = kWaveFormatPcm;
    wave.format.channels = static_cast<uint16_t>(channels);
    wave.format.samplesPerSec = static_cast<uint32_t>(fileFormat.freq);
    wave.format.blockAlign = static_cast<uint16_t>(2 * channels);
    // Bytes per second, e.g. 22050 Hz mono at 2 bytes per frame gives 44100.
    wave.format.avgBytesPerSec = wave.format.samplesPerSec * wave.format.blockAlign;
    wave.format.bitsPerSample = 16;
    return wave;
}
