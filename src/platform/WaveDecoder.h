#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/SoundPlayer.h"

// Wave files are decoded by SDL's loader, which knows the forms real files come in: PCM of 8
// to 32 bits, float, WAVE_FORMAT_EXTENSIBLE, MS and IMA ADPCM, µ-law and A-law, "fmt " chunks
// of any length. What it gives is converted to 16-bit PCM at the file's own rate, one or two
// channels (more are mixed down to two), which every player here takes.
struct DecodedWave {
    WaveFormat format;
    std::vector<uint8_t> data;
};

// The longest sound a file may hold. A short file can claim days (a low rate), and the players
// convert it to the mixer's rate; a claim past this is refused before anything is converted.
inline constexpr uint32_t kMaxWaveSeconds = 3600;
// The most a decoded sound may take (16-bit samples), whatever its length.
inline constexpr size_t kMaxDecodedWaveBytes = size_t(256) << 20;

// Nothing, with the reason in `why`, for bytes that are not a wave file SDL can decode, a
// "data" chunk that runs past the end of the file, or a sound past the bounds above. A RIFF
// size past the end of the file is taken as the file's end.
std::optional<DecodedWave> DecodeWave(std::span<const uint8_t> bytes, std::string* why = nullptr);
