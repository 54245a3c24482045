#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/SoundPlayer.h"

// A wave file as the game reads it: the "fmt " record and the "data" chunk's samples.
struct WaveSound {
    WaveFormat format;
    std::vector<uint8_t> data;
};

// Reads a RIFF "WAVE" image: the first "fmt " chunk inside the RIFF chunk, then the first
// "data" chunk after it. Refuses (nothing, with the reason in `why`) any chunk that runs past
// its parent or the file, a "fmt " chunk shorter than 16 or longer than 18 bytes, and a format
// the mixer cannot play. Trailing bytes of a partial sample frame are dropped.
std::optional<WaveSound> ParseWave(std::span<const uint8_t> bytes, std::string* why = nullptr);

// Plain PCM, 8 or 16 bits, one or two channels, a sane rate and a matching block size.
bool IsPlayableWaveFormat(const WaveFormat& format);

// Reads a whole file and parses it; files over 64 MiB are refused unread.
std::optional<WaveSound> ReadWaveFile(const std::filesystem::path& file, std::string* why = nullptr);
