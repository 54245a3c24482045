#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/SoundPlayer.h"
#include "platform/WaveDecoder.h"

// A wave file as the game plays it: 16-bit PCM at the file's rate, one or two channels.
using WaveSound = DecodedWave;

// Decodes a RIFF "WAVE" image in any form the platform's decoder knows (see DecodeWave);
// nothing, with the reason in `why`, for anything else.
std::optional<WaveSound> ParseWave(std::span<const uint8_t> bytes, std::string* why = nullptr);

// What the players take: PCM of 8 or 16 bits, one or two channels, a rate and a matching
// block size.
bool IsPlayableWaveFormat(const WaveFormat& format);

// Reads a regular file of at most 64 MiB through the file reader and decodes it.
std::optional<WaveSound> ReadWaveFile(const std::filesystem::path& file, std::string* why = nullptr);
