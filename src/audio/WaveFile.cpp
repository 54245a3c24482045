/*
 * Decides whether a wave format is PCM the players take, and turns a byte image or a file into
 * decoded sound through the platform decoder. The file is first read within a size limit, and any
 * failure reason goes to the optional `why`.
 */
#include "audio/WaveFile.h"

#include "platform/FileReader.h"

bool IsPlayableWaveFormat(const WaveFormat& f)
{
    if (f.formatTag != kWaveFormatPcm)
        return false;
    if (f.channels < 1 || f.channels > 2)
        return false;
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16)
        return false;
    if (f.samplesPerSec == 0)
        return false;
    // The block size must match one frame: stereo 16-bit gives 2 * 16 / 8 = 4 bytes.
    return f.blockAlign == f.channels * f.bitsPerSample / 8;
}

std::optional<WaveSound> ParseWave(std::span<const uint8_t> bytes, std::string* why)
{
    return DecodeWave(bytes, why);
}

std::optional<WaveSound> ReadWaveFile(const std::filesystem::path& file, std::string* why)
{
    std::vector<uint8_t> bytes;
    const FileReadResult read = ReadRegularFile(file, kMaxWaveFileBytes, bytes);
    if (!read.Ok()) {
        if (why)
            *why = read.why.empty() ? "cannot be read" : read.why;
        return std::nullopt;
    }
    return ParseWave(bytes, why);
}
