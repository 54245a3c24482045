/*
 * Checks the wave parser by building RIFF files in memory from chunk bodies and passing them to
 * ParseWave. Fmt writes the format record, and Extensible, ImaBlock, MsAdpcmBlock and
 * MsAdpcmExtension supply the codec-specific parts. One parameterised suite pairs each built file
 * with the interleaved 16-bit samples it must decode to, at a stated channel count and rate. A
 * second suite pairs malformed files with a fragment that the refusal message must contain. A last
 * test checks that the reported duration follows the frame count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "AudioFixtures.h"
#include "audio/WaveFile.h"

using namespace audiotest;

namespace {

// Each int keeps only its low byte, so a case can write raw codes such as 0xC0 or 0xFF directly.
std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<uint8_t> b;
    for (int v : values)
        b.push_back(uint8_t(v));
    return b;
}

// The int16_t cast comes first, so a negative value keeps its two's-complement bits. For example,
// -2 becomes the pattern 0xFFFE.
std::vector<uint8_t> Le16s(std::initializer_list<int> values)
{
    std::vector<uint8_t> b;
    for (int v : values)
        Put16(b, uint16_t(int16_t(v)));
    return b;
}

// Writes the low three bytes, lowest first. A negative value wraps through uint32_t, so -0x100000
// (0xFFF00000) is written as 00 00 F0, and 0x123456 as 56 34 12.
std::vector<uint8_t> Le24s(std::initializer_list<int> values)
{
    std::vector<uint8_t> b;
    for (int v : values)
        for (int i = 0; i < 3; ++i)
            b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    return b;
}

// memcpy carries the float's exact bit pattern into an integer without breaking aliasing rules,
// and Put32 then writes that pattern as it would any 32-bit value.
std::vector<uint8_t> Floats(std::initializer_list<float> values)
{
    std::vector<uint8_t> b;
    for (float v : values) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        Put32(b, bits);
    }
    return b;
}

// A "fmt " body with the given tag, block size, bits and extension (after cbSize).
std::vector<uint8_t> Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t block, uint16_t bits,
                         const std::vector<uint8_t>& extension = {}, bool withCbSize = true)
{
    // The fields go in record order: tag, channels, rate, byte rate, block size, bits. The byte
    // rate is derived as rate * block, so 44100 Hz with 4-byte stereo frames gives 176400.
    std::vector<uint8_t> b;
    Put16(b, tag);
    Put16(b, channels);
    Put32(b, rate);
    Put32(b, rate * block);
    Put16(b, block);
    Put16(b, bits);
    // Without cbSize the record is the plain 16-byte form. With it, the record is 18 bytes plus
    // the extension, so eight extension bytes make the 26-byte record of Fmt26.
    if (withCbSize) {
        Put16(b, uint16_t(extension.size()));
        b.insert(b.end(), extension.begin(), extension.end());
    }
    return b;
}

// WAVE_FORMAT_EXTENSIBLE: valid bits, channel mask and the sub-format's GUID.
std::vector<uint8_t> Extensible(uint16_t validBits, uint32_t mask, uint16_t subFormat)
{
    // The extension is 22 bytes. The sub-format code fills the first two bytes of the GUID, and
    // the fixed tail below completes it.
    std::vector<uint8_t> e;
    Put16(e, validBits);
    Put32(e, mask);
    Put16(e, subFormat);
    for (int v : {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71})
        e.push_back(uint8_t(v));
    return e;
}

// One mono IMA ADPCM block: a header sample and step index 0, then 32 bytes of zero codes,
// which keep the sample where it is: 65 samples of `first`.
std::vector<uint8_t> ImaBlock(int first)
{
    // The header is the 16-bit sample, then step index 0 and one more zero byte. Resizing to 36
    // leaves 32 code bytes, which hold 64 four-bit codes. With the header sample that makes the 65
    // samples that the fact chunk and extension of the ImaAdpcm case declare.
    std::vector<uint8_t> b = Le16s({first});
    b.insert(b.end(), {0, 0});
    b.resize(36, 0);
    return b;
}

// One mono MS ADPCM block with predictor 0 (coefficients 256, 0), delta 16 and both header
// samples `first`; zero codes keep predicting it: 34 samples.
std::vector<uint8_t> MsAdpcmBlock(int first)
{
    // A one-byte predictor index (0), a 16-bit delta, then the two header samples make a 7-byte
    // header. Padding to 23 bytes leaves 16 code bytes, or 32 nibbles, so 32 + 2 = 34 samples.
    std::vector<uint8_t> b = {0};
    Put16(b, 16);
    Put16(b, uint16_t(int16_t(first)));
    Put16(b, uint16_t(int16_t(first)));
    b.resize(23, 0);
    return b;
}

std::vector<uint8_t> MsAdpcmExtension()
{
    std::vector<uint8_t> e;
    // This must match the block built by MsAdpcmBlock, or the decoder would expect a different
    // number of samples from each 23-byte block.
    Put16(e, 34);  // samples per block
    Put16(e, 7);
    // Each pair is written as two signed 16-bit values. The test block only uses pair 0, but all
    // seven are present because the record declares seven.
    const int coefficients[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
    for (const auto& c : coefficients) {
        Put16(e, uint16_t(int16_t(c[0])));
        Put16(e, uint16_t(int16_t(c[1])));
    }
    return e;
}

std::vector<uint8_t> Samples(size_t n)
{
    // The filler bytes are i * 7 truncated to a byte (0, 7, 14, ...). Their contents only matter
    // as chunk bodies and sample data of the right length.
    std::vector<uint8_t> s(n);
    for (size_t i = 0; i < n; ++i)
        s[i] = uint8_t(i * 7);
    return s;
}

std::vector<int> Repeated(int value, size_t n) { return std::vector<int>(n, value); }

// name becomes the test name through the lambda at the end of the instantiation. file is the whole
// RIFF image, and channels and rate are what the parsed format must report.
struct FormCase {
    const char* name;
    std::vector<uint8_t> file;
    uint16_t channels;
    uint32_t rate;
    std::vector<int> samples;  // interleaved, as 16-bit values
};

class WaveFormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(WaveFormTest, DecodesTo16BitSamples)
{
    const FormCase& c = GetParam();
    std::string why;
    // why receives the refusal text, so an unexpected failure prints the parser's own reason.
    auto wave = ParseWave(c.file, &why);
    ASSERT_TRUE(wave) << why;
    EXPECT_TRUE(IsPlayableWaveFormat(wave->format));
    EXPECT_EQ(wave->format.bitsPerSample, 16);
    EXPECT_EQ(wave->format.channels, c.channels);
    EXPECT_EQ(wave->format.samplesPerSec, c.rate);
    // The size must match exactly, at two bytes per sample. A dropped partial frame or an extra
    // sample fails here, before any value is compared.
    ASSERT_EQ(wave->data.size(), c.samples.size() * 2);
    for (size_t i = 0; i < c.samples.size(); ++i) {
        // The sample is rebuilt low byte first and read as signed 16-bit.
        const int got = int16_t(wave->data[2 * i] | (wave->data[2 * i + 1] << 8));
        // Float and 24-bit scale by 32767 or shift: within one step.
        EXPECT_NEAR(got, c.samples[i], 1) << "sample " << i;
    }
}

// Worked values: 8-bit PCM is unsigned with 0x80 as zero, so 0xFF gives 127 * 256 = 32512, 0x00
// gives -32768 and 0xC0 gives 64 * 256 = 16384. 24-bit keeps the top two bytes, so 0x123456 gives
// 0x1234. Float 0.5 * 32767 = 16383.5, which lands within one of 16384. In the last case the five
// data bytes with a 2-byte block hold two whole frames, and the odd LIST and junk chunks are
// followed by pad bytes.
INSTANTIATE_TEST_SUITE_P(
    Forms, WaveFormTest,
    ::testing::Values(
        FormCase{"Pcm8Mono", MakeRiff({{"fmt ", Fmt(1, 1, 8000, 1, 8, {}, false)}, {"data", Bytes({0x80, 0xFF, 0x00, 0xC0})}}),
                 1, 8000, {0, 32512, -32768, 16384}},
        FormCase{"Pcm16Stereo", MakeRiff({{"fmt ", Fmt(1, 2, 44100, 4, 16, {}, false)}, {"data", Le16s({1, -2, 300, -400})}}),
                 2, 44100, {1, -2, 300, -400}},
        // An 18-byte record, and a 26-byte one whose extension size says 8 more bytes.
        FormCase{"Fmt18", MakeRiff({{"fmt ", Fmt(1, 1, 22050, 2, 16)}, {"data", Le16s({5, 6})}}), 1, 22050, {5, 6}},
        FormCase{"Fmt26", MakeRiff({{"fmt ", Fmt(1, 1, 22050, 2, 16, std::vector<uint8_t>(8, 0))}, {"data", Le16s({5, 6})}}),
                 1, 22050, {5, 6}},
        FormCase{"ExtensiblePcm", MakeRiff({{"fmt ", Fmt(0xFFFE, 2, 48000, 4, 16, Extensible(16, 3, 1))},
                                            {"data", Le16s({100, -100, 200, -200})}}),
                 2, 48000, {100, -100, 200, -200}},
        FormCase{"Pcm24", MakeRiff({{"fmt ", Fmt(1, 1, 44100, 3, 24, {}, false)}, {"data", Le24s({0x123456, -0x100000})}}),
                 1, 44100, {0x1234, -0x1000}},
        FormCase{"Float32", MakeRiff({{"fmt ", Fmt(3, 1, 44100, 4, 32)}, {"fact", Bytes({3, 0, 0, 0})},
                                      {"data", Floats({0.5f, -0.25f, 1.0f})}}),
                 1, 44100, {16384, -8192, 32767}},
        // G.711 codes: full scale both ways, silence, the smallest step.
        FormCase{"MuLaw", MakeRiff({{"fmt ", Fmt(7, 1, 8000, 1, 8)}, {"fact", Bytes({4, 0, 0, 0})},
                                    {"data", Bytes({0x80, 0x00, 0xFF, 0xFE})}}),
                 1, 8000, {32124, -32124, 0, 8}},
        FormCase{"ALaw", MakeRiff({{"fmt ", Fmt(6, 1, 8000, 1, 8)}, {"fact", Bytes({4, 0, 0, 0})},
                                   {"data", Bytes({0xAA, 0x2A, 0xD5, 0x55})}}),
                 1, 8000, {32256, -32256, 8, -8}},
        FormCase{"ImaAdpcm", MakeRiff({{"fmt ", Fmt(0x11, 1, 8000, 36, 4, Bytes({65, 0}))}, {"fact", Bytes({65, 0, 0, 0})},
                                       {"data", ImaBlock(1000)}}),
                 1, 8000, Repeated(1000, 65)},
        FormCase{"MsAdpcm", MakeRiff({{"fmt ", Fmt(2, 1, 8000, 23, 4, MsAdpcmExtension())}, {"fact", Bytes({34, 0, 0, 0})},
                                      {"data", MsAdpcmBlock(500)}}),
                 1, 8000, Repeated(500, 34)},
        // The RIFF size runs past the file while the data chunk is whole: the file's end counts.
        FormCase{"RiffSizePastFile", MakeRiff({{"fmt ", Fmt(1, 1, 8000, 2, 16, {}, false)}, {"data", Le16s({7, 8})}}, 1000),
                 1, 8000, {7, 8}},
        // Other chunks before and between, odd ones with their pad byte; a partial frame dropped.
        FormCase{"OtherChunksAndPartialFrame",
                 MakeRiff({{"LIST", Samples(5)}, {"fmt ", Fmt(1, 1, 8000, 2, 16, {}, false)}, {"junk", Samples(3)},
                           {"data", Bytes({1, 0, 2, 0, 3})}}),
                 1, 8000, {1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

// find("") always returns 0, so a case with an empty reason, like NoSamples, only checks that the
// file is refused.
struct BadCase {
    const char* name;
    std::vector<uint8_t> file;
    const char* reason;  // a part of what the refusal says
};

class WaveBadTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(WaveBadTest, IsRefusedWithAReason)
{
    std::string why;
    EXPECT_FALSE(ParseWave(GetParam().file, &why));
    EXPECT_NE(why.find(GetParam().reason), std::string::npos) << why;
}

// Empty and NotWave share one message. The cases for missing chunks, a zero rate and an unknown
// codec are only checked for the text "SDL" in their reasons.
INSTANTIATE_TEST_SUITE_P(
    Files, WaveBadTest,
    ::testing::Values(
        BadCase{"Empty", {}, "not a RIFF"},
        BadCase{"NotWave", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a RIFF"},
        BadCase{"DataCutShort", Truncated(MakeRiff({{"fmt ", FmtBody(1, 1, 8000, 8)}, {"data", Samples(8)}}), 3),
                "\"data\" chunk runs past"},
        BadCase{"DataSizePastFile", MakeRiff({{"fmt ", FmtBody(1, 1, 8000, 8)}, {"data", Samples(8), 0x7FFFFFF0}}),
                "\"data\" chunk runs past"},
        BadCase{"NoFmt", MakeRiff({{"data", Samples(8)}}), "SDL"},
        BadCase{"NoData", MakeRiff({{"fmt ", FmtBody(1, 1, 8000, 8)}}), "SDL"},
        BadCase{"NoSamples", MakeRiff({{"fmt ", FmtBody(1, 1, 8000, 8)}, {"data", {}}}), ""},
        BadCase{"ZeroRate", MakeRiff({{"fmt ", FmtBody(1, 1, 0, 16)}, {"data", Samples(8)}}), "SDL"},
        BadCase{"UnknownCodec", MakeRiff({{"fmt ", FmtBody(0x55, 1, 8000, 8)}, {"data", Samples(8)}}), "SDL"},
        // 7202 samples at 2 Hz claim an hour and a second.
        BadCase{"LongerThanAnHour", MakeRiff({{"fmt ", FmtBody(1, 1, 2, 8)}, {"data", Samples(7202)}}), "claims 60 minutes"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WaveFile, DurationFollowsTheFrames)
{
    auto wave = ParseWave(MakeTone(3000));
    ASSERT_TRUE(wave);
    // A 3000 ms tone must come back as exactly 3000, with no rounding loss in the conversion from
    // data bytes to milliseconds.
    EXPECT_EQ(WaveDurationMs(wave->format, wave->data.size()), 3000u);
}

} // namespace
