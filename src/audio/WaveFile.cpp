#include "audio/WaveFile.h"

#include "platform/FileReader.h"

#include <cstring>
#include <string_view>

namespace {


uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

struct Chunk {
    size_t body = 0;  // offset of the chunk's data
    uint32_t size = 0;
};

bool Refuse(std::string* why, const char* reason)
{
    if (why)
        *why = reason;
    return false;
}

// Finds the next chunk with the given id between `at` and `end`, stepping over padded chunks.
// A chunk header or body that does not fit before `end` is malformed.
bool FindChunk(std::span<const uint8_t> bytes, size_t& at, size_t end, std::string_view id, Chunk& out,
               std::string* why)
{
    while (end - at >= 8) {
        const uint8_t* head = bytes.data() + at;
        uint32_t size = Le32(head + 4);
        size_t body = at + 8;
        if (size > end - body)
            return Refuse(why, "a chunk runs past the end of the file");
        if (std::memcmp(head, id.data(), 4) == 0) {
            out = {body, size};
            at = body + size;
            if ((size & 1) && at < end)
                ++at;
            return true;
        }
        at = body + size;
        if ((size & 1) && at < end)
            ++at;
    }
    return Refuse(why, id == "data" ? "no \"data\" chunk after \"fmt \"" : "no \"fmt \" chunk");
}

} // namespace

bool IsPlayableWaveFormat(const WaveFormat& f)
{
    if (f.formatTag != kWaveFormatPcm)
        return false;
    if (f.channels < 1 || f.channels > 2)
        return false;
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16)
        return false;
    if (f.samplesPerSec < 1000 || f.samplesPerSec > 192000)
        return false;
    return f.blockAlign == f.channels * f.bitsPerSample / 8;
}

std::optional<WaveSound> ParseWave(std::span<const uint8_t> bytes, std::string* why)
{
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        Refuse(why, "not a RIFF \"WAVE\" file");
        return std::nullopt;
    }
    uint32_t riffSize = Le32(bytes.data() + 4);
    if (riffSize < 4 || riffSize > bytes.size() - 8) {
        Refuse(why, "the RIFF chunk runs past the end of the file");
        return std::nullopt;
    }
    size_t end = 8 + size_t(riffSize);
    size_t at = 12;

    Chunk fmt;
    if (!FindChunk(bytes, at, end, "fmt ", fmt, why))
        return std::nullopt;
    if (fmt.size < 16 || fmt.size > 18) {
        Refuse(why, fmt.size < 16 ? "the \"fmt \" chunk is too short" : "the \"fmt \" chunk is longer than 18 bytes");
        return std::nullopt;
    }
    uint8_t record[18] = {};
    std::memcpy(record, bytes.data() + fmt.body, fmt.size);
    WaveSound sound;
    sound.format.formatTag = Le16(record);
    sound.format.channels = Le16(record + 2);
    sound.format.samplesPerSec = Le32(record + 4);
    sound.format.avgBytesPerSec = Le32(record + 8);
    sound.format.blockAlign = Le16(record + 12);
    sound.format.bitsPerSample = Le16(record + 14);
    sound.format.cbSize = Le16(record + 16);

    Chunk data;
    if (!FindChunk(bytes, at, end, "data", data, why))
        return std::nullopt;
    if (!IsPlayableWaveFormat(sound.format)) {
        Refuse(why, "a sample format the mixer cannot play");
        return std::nullopt;
    }
    size_t usable = data.size - data.size % sound.format.blockAlign;
    if (usable == 0) {
        Refuse(why, "no samples");
        return std::nullopt;
    }
    sound.data.assign(bytes.begin() + data.body, bytes.begin() + data.body + usable);
    return sound;
}

std::optional<WaveSound> ReadWaveFile(const std::filesystem::path& file, std::string* why)
{
    std::vector<uint8_t> bytes;
    const FileReadResult read = ReadRegularFile(file, kMaxWaveFileBytes, bytes);
    if (!read.Ok()) {
        Refuse(why, read.why.empty() ? "cannot be read" : read.why.c_str());
        return std::nullopt;
    }
    return ParseWave(bytes, why);
}
