#include <gtest/gtest.h>

#include "AudioFixtures.h"
#include "audio/WaveFile.h"

using namespace audiotest;

namespace {

std::vector<uint8_t> Samples(size_t n)
{
    std::vector<uint8_t> s(n);
    for (size_t i = 0; i < n; ++i)
        s[i] = uint8_t(i * 7);
    return s;
}

struct GoodCase {
    const char* name;
    std::vector<uint8_t> file;
    uint16_t channels;
    uint16_t bits;
    size_t dataBytes;
};

class WaveGoodTest : public ::testing::TestWithParam<GoodCase> {};

TEST_P(WaveGoodTest, ReadsFormatAndSamples)
{
    const GoodCase& c = GetParam();
    std::string why;
    auto wave = ParseWave(c.file, &why);
    ASSERT_TRUE(wave) << why;
    EXPECT_EQ(wave->format.formatTag, kWaveFormatPcm);
    EXPECT_EQ(wave->format.channels, c.channels);
    EXPECT_EQ(wave->format.bitsPerSample, c.bits);
    ASSERT_EQ(wave->data.size(), c.dataBytes);
    EXPECT_EQ(wave->data, std::vector<uint8_t>(Samples(c.dataBytes)));
}

INSTANTIATE_TEST_SUITE_P(
    Files, WaveGoodTest,
    ::testing::Values(
        GoodCase{"Mono8", MakeRiff({{"fmt ", FmtBody(1, 1, 11025, 8)}, {"data", Samples(101)}}), 1, 8, 101},
        GoodCase{"Stereo16", MakeRiff({{"fmt ", FmtBody(1, 2, 44100, 16)}, {"data", Samples(64)}}), 2, 16, 64},
        GoodCase{"Fmt18Bytes", MakeRiff({{"fmt ", FmtBody(1, 1, 22050, 16, 18)}, {"data", Samples(20)}}), 1, 16, 20},
        // Chunks before "fmt " and between "fmt " and "data" are stepped over, odd ones with their pad byte.
        GoodCase{"OtherChunksAndPadding",
                 MakeRiff({{"LIST", Samples(5)}, {"fmt ", FmtBody(1, 1, 8000, 8)}, {"fact", Samples(3)},
                           {"data", Samples(9)}}),
                 1, 8, 9},
        // A partial frame at the end is dropped.
        GoodCase{"PartialFrame", MakeRiff({{"fmt ", FmtBody(1, 2, 22050, 16)}, {"data", Samples(10)}}), 2, 16, 8}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    std::vector<uint8_t> file;
};

class WaveBadTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(WaveBadTest, IsRefusedWithAReason)
{
    std::string why;
    EXPECT_FALSE(ParseWave(GetParam().file, &why));
    EXPECT_FALSE(why.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, WaveBadTest,
    ::testing::Values(
        BadCase{"Empty", {}},
        BadCase{"NotRiff", {'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        BadCase{"NotWave", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}},
        BadCase{"RiffSizePastFile", MakeRiff({{"fmt ", FmtBody(1, 1, 8000, 8)}, {"data", Samples(8)}}, 1)},
        BadCase{"FileCutShort", Truncated(MakeRiff({{"fmt ", FmtBody(1, 1, 8000, 8)}, {"data", Samples(8)}}), 3)},
        BadCase{"DataSizePastFile", MakeRiff({{"fmt ", FmtBody(1, 1, 8000, 8)}, {"data", Samples(8), 0x7FFFFFF0}})},
        BadCase{"FmtSizePastFile", MakeRiff({{"fmt ", FmtBody(1, 1, 8000, 8), 0xFFFFFFF0}})},
        BadCase{"FmtLongerThan18", MakeRiff({{"fmt ", FmtBody(0xFFFE, 2, 44100, 16, 40)}, {"data", Samples(8)}})},
        BadCase{"FmtTooShort", MakeRiff({{"fmt ", std::vector<uint8_t>(14, 1)}, {"data", Samples(8)}})},
        BadCase{"NoFmt", MakeRiff({{"data", Samples(8)}})},
        BadCase{"NoData", MakeRiff({{"fmt ", FmtBody(1, 1, 8000, 8)}})},
        BadCase{"DataBeforeFmt", MakeRiff({{"data", Samples(8)}, {"fmt ", FmtBody(1, 1, 8000, 8)}})},
        BadCase{"NoSamples", MakeRiff({{"fmt ", FmtBody(1, 1, 8000, 8)}, {"data", {}}})},
        BadCase{"Float", MakeRiff({{"fmt ", FmtBody(3, 1, 44100, 32)}, {"data", Samples(8)}})},
        BadCase{"AdpcmLike", MakeRiff({{"fmt ", FmtBody(2, 1, 22050, 4, 18)}, {"data", Samples(8)}})},
        BadCase{"SixChannels", MakeRiff({{"fmt ", FmtBody(1, 6, 44100, 16)}, {"data", Samples(24)}})},
        BadCase{"ZeroRate", MakeRiff({{"fmt ", FmtBody(1, 1, 0, 16)}, {"data", Samples(8)}})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WaveFile, BlockAlignMustMatchTheSampleSize)
{
    auto fmt = FmtBody(1, 2, 22050, 16);
    fmt[12] = 2;  // two bytes per frame for a 16-bit stereo sound
    EXPECT_FALSE(ParseWave(MakeRiff({{"fmt ", fmt}, {"data", Samples(8)}})));
}

TEST(WaveFile, DurationFollowsTheFrames)
{
    auto wave = ParseWave(MakeTone(3000));
    ASSERT_TRUE(wave);
    EXPECT_EQ(WaveDurationMs(wave->format, wave->data.size()), 3000u);
}

} // namespace
