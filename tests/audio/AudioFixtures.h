/*
 * Builds audio test files in memory and puts them into a per-test game folder: little- and
 * big-endian writers and MIDI variable-length numbers feed format-0 and format-1 MIDI files, and
 * RIFF/WAVE files are built from chunks whose size fields can be made wrong. MakeTone and
 * Truncated give a playable and a cut-off sound. GameFolder must be made inside a running test; it
 * makes a MUSIC folder, sets it as the game folder, and Add writes a file and drops the file
 * lookup's cache so the new file is found.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "platform/FileLookup.h"

namespace audiotest {

// Little-endian: 0x1234 gives 34 12.
inline void Put16(std::vector<uint8_t>& b, uint16_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); }
inline void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}
// Big-endian, as MIDI headers use: 6 gives 00 00 00 06.
inline void PutBe32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        b.push_back(uint8_t(v >> (8 * i)));
}
inline void PutTag(std::vector<uint8_t>& b, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(tag[i]));
}

inline void PutVlq(std::vector<uint8_t>& b, uint32_t v)
{
    uint8_t bytes[5];
    int n = 0;
    // The low 7 bits go first with no continuation bit; each higher group gets bit 0x80, and the
    // groups are pushed in reverse so the most significant comes first: 480 (0x1E0) gives 83 60. A
    // 32-bit value needs at most 5 bytes.
    bytes[n++] = v & 0x7F;
    while (v >>= 7)
        bytes[n++] = uint8_t(0x80 | (v & 0x7F));
    while (n)
        b.push_back(bytes[--n]);
}

// A format-0 MIDI file: a piano chord held for `ticks` at `usPerQuarter`.
inline std::vector<uint8_t> MakeMidi(uint32_t ticks, uint32_t usPerQuarter = 500000, uint16_t division = 480)
{
    std::vector<uint8_t> track;
    // Tempo meta event: only the low 3 bytes of usPerQuarter are written.
    track.insert(track.end(), {0x00, 0xFF, 0x51, 0x03, uint8_t(usPerQuarter >> 16), uint8_t(usPerQuarter >> 8),
                               uint8_t(usPerQuarter)});
    // Program change on channel 0 to program 0.
    track.insert(track.end(), {0x00, 0xC0, 0x00});
    // Three note-ons at delta 0; the second and third use running status after the first 0x90.
    track.insert(track.end(), {0x00, 0x90, 60, 100, 0x00, 64, 100, 0x00, 67, 100});
    PutVlq(track, ticks);
    track.insert(track.end(), {0x80, 60, 0});
    track.insert(track.end(), {0x00, 64, 0, 0x00, 67, 0});  // running status
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    std::vector<uint8_t> file;
    PutTag(file, "MThd");
    PutBe32(file, 6);
    // Header length 6: format 0, one track, then the division in big-endian.
    file.insert(file.end(), {0, 0, 0, 1, uint8_t(division >> 8), uint8_t(division)});
    PutTag(file, "MTrk");
    PutBe32(file, uint32_t(track.size()));
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

// A format-1 MIDI file of `tracks` tracks, each a short note.
inline std::vector<uint8_t> MakeMidiTracks(uint16_t tracks)
{
    std::vector<uint8_t> file;
    PutTag(file, "MThd");
    PutBe32(file, 6);
    // Format 1, `tracks` tracks, division 0x01E0 = 480.
    file.insert(file.end(), {0, 1, uint8_t(tracks >> 8), uint8_t(tracks), 0x01, 0xE0});
    // Note-on, 0x60 = 96 ticks, note-off, end of track.
    const std::vector<uint8_t> track = {0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00};
    for (uint16_t t = 0; t < tracks; ++t) {
        PutTag(file, "MTrk");
        PutBe32(file, uint32_t(track.size()));
        file.insert(file.end(), track.begin(), track.end());
    }
    return file;
}

struct Chunk {
    std::string tag;
    std::vector<uint8_t> body;
    // 0xFFFFFFFF means write the body's real size, so that value itself cannot be used as the
    // false size.
    uint32_t sizeOverride = 0xFFFFFFFF;  // a size field that lies
};

inline std::vector<uint8_t> FmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, size_t size = 16)
{
    std::vector<uint8_t> b;
    Put16(b, tag);
    Put16(b, channels);
    Put32(b, rate);
    // Byte rate and block align: 22050 Hz, 1 channel, 16 bits gives 44100 and 2.
    Put32(b, rate * channels * bits / 8);
    Put16(b, uint16_t(channels * bits / 8));
    Put16(b, bits);
    // Zero-padded up to `size`; a size below 16 does not shorten the body.
    while (b.size() < size)
        b.push_back(0);
    return b;
}

inline std::vector<uint8_t> MakeRiff(const std::vector<Chunk>& chunks, int riffSizeDelta = 0)
{
    std::vector<uint8_t> body;
    PutTag(body, "WAVE");
    for (const Chunk& c : chunks) {
        PutTag(body, c.tag.c_str());
        Put32(body, c.sizeOverride != 0xFFFFFFFF ? c.sizeOverride : uint32_t(c.body.size()));
        body.insert(body.end(), c.body.begin(), c.body.end());
        // A chunk with an odd body gets one pad byte that its size field does not count.
        if (c.body.size() & 1)
            body.push_back(0);
    }
    std::vector<uint8_t> file;
    PutTag(file, "RIFF");
    // The RIFF size counts the "WAVE" tag and all chunks; riffSizeDelta makes it wrong by that
    // many bytes.
    Put32(file, uint32_t(int(body.size()) + riffSizeDelta));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// A 16-bit mono sine wave of the given length at 22050 Hz.
inline std::vector<uint8_t> MakeTone(uint32_t ms, uint32_t rate = 22050)
{
    std::vector<uint8_t> samples;
    // 100 ms at 22050 Hz gives 2205 frames, 4410 bytes of data.
    uint32_t frames = rate * ms / 1000;
    for (uint32_t i = 0; i < frames; ++i) {
        // The samples switch between -8000 and +8000 every 25 frames.
        int v = (i / 25) % 2 ? 8000 : -8000;
        Put16(samples, uint16_t(int16_t(v)));
    }
    return MakeRiff({{"fmt ", FmtBody(1, 1, rate, 16)}, {"data", samples}});
}

inline std::vector<uint8_t> Truncated(std::vector<uint8_t> file, size_t drop = 3)
{
    // Drops the last `drop` bytes; the file must be at least that long.
    file.resize(file.size() - drop);
    return file;
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A fresh game folder under the test's temporary directory, made the game folder of the run.
// The process id keeps two runs of the same test (two build trees, a rerun still cleaning up)
// from writing into and deleting each other's folder.
class GameFolder {
public:
    GameFolder()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder name holds the suite and test names, so each test gets its own folder.
        m_root = std::filesystem::temp_directory_path() /
                 ("corvan-audio-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                  std::to_string(::getpid()));
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "MUSIC");
        SetGameFolder(m_root);
    }
    ~GameFolder()
    {
        // The error code keeps a failed removal from throwing in the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    void Add(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        WriteFile(m_root / "MUSIC" / name, bytes);
        // Without this, the lookup could miss a file written after its last scan.
        GameFiles().Invalidate();
    }
    const std::filesystem::path& Root() const { return m_root; }

private:
    std::filesystem::path m_root;
};

} // namespace audiotest
