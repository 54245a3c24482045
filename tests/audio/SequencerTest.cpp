#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AudioFixtures.h"
#include "platform/headless/HeadlessMusicDevice.h"
#include "platform/headless/MidiLength.h"

using ::testing::ElementsAre;
using namespace audiotest;

namespace {

TEST(MidiLength, FollowsTempoAndDivision)
{
    EXPECT_EQ(MidiLengthMs(MakeMidi(480)), 500u);
    EXPECT_EQ(MidiLengthMs(MakeMidi(480, 1000000)), 1000u);
    EXPECT_EQ(MidiLengthMs(MakeMidi(96, 500000, 96)), 500u);
    // SMPTE timing: 25 frames of 40 ticks, 1000 ticks a second.
    auto smpte = MakeMidi(1500);
    smpte[12] = uint8_t(-25);
    smpte[13] = 40;
    EXPECT_EQ(MidiLengthMs(smpte), 1500u);
}

TEST(MidiLength, TempoChangeMidway)
{
    // 480 ticks at 120 bpm, then a change to 60 bpm and 480 more ticks: 0.5 s + 1 s.
    std::vector<uint8_t> track = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0x90, 60, 100};
    PutVlq(track, 480);
    track.insert(track.end(), {0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40});
    PutVlq(track, 480);
    track.insert(track.end(), {0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00});
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
    PutBe32(file, uint32_t(track.size()));
    file.insert(file.end(), track.begin(), track.end());
    EXPECT_EQ(MidiLengthMs(file), 1500u);
}

TEST(MidiLength, RefusesWhatIsNotMidiAndSurvivesCutFiles)
{
    EXPECT_FALSE(MidiLengthMs(std::vector<uint8_t>{}));
    EXPECT_FALSE(MidiLengthMs(MakeTone(10)));
    auto zeroDivision = MakeMidi(480);
    zeroDivision[12] = zeroDivision[13] = 0;
    EXPECT_FALSE(MidiLengthMs(zeroDivision));
    auto cut = MakeMidi(480);
    cut.resize(cut.size() - 8);  // the track's end is gone; what is there still counts
    EXPECT_EQ(MidiLengthMs(cut), 500u);
}

class SequencerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.Add("a.mid", MakeMidi(480));
        music.SetNotifyHandler([this](int code) { codes.push_back(code); });
    }
    uint32_t Send(const std::string& command, std::string* reply = nullptr, bool window = false)
    {
        return music.SendString(command, reply, 32, window);
    }
    GameFolder folder;
    VirtualClock clock;
    HeadlessMusicDevice music{clock};
    std::vector<int> codes;
};

TEST_F(SequencerTest, AnswersLikeASequencer)
{
    std::string reply = "junk";
    EXPECT_EQ(Send("status midi mode", &reply), kMusicErrInvalidDeviceName);
    EXPECT_EQ(reply, "");
    EXPECT_EQ(Send("dance midi"), kMusicErrUnrecognizedCommand);
    EXPECT_EQ(Send("open \"MUSIC\\a.mid\" type sequencer alias midi"), 0u);
    EXPECT_EQ(Send("open \"MUSIC\\a.mid\" type sequencer alias midi"), kMusicErrDuplicateAlias);
    EXPECT_EQ(Send("STATUS MIDI MODE", &reply), 0u);
    EXPECT_EQ(reply, "stopped");
    EXPECT_EQ(Send("status midi length", &reply), 0u);
    EXPECT_EQ(reply, "500");
    EXPECT_EQ(Send("capability midi can play wait", &reply), 0u);
    EXPECT_EQ(reply, "true");
    // A short reply buffer cuts the answer.
    EXPECT_EQ(music.SendString("capability midi can play wait", &reply, 3, false), 0u);
    EXPECT_EQ(reply, "tr");
    EXPECT_EQ(Send("close midi"), 0u);
    EXPECT_EQ(Send("close midi"), kMusicErrInvalidDeviceName);
}

TEST_F(SequencerTest, NotificationsGoOnlyToTheWindowAndEndOnce)
{
    Send("open \"MUSIC\\a.mid\" type sequencer alias midi", nullptr, true);
    Send("play midi notify", nullptr, false);  // no callback: nothing is told
    clock.Advance(500);
    music.Poll();
    EXPECT_TRUE(codes.empty());

    Send("play midi from 0 notify", nullptr, true);
    Send("play midi from 0 notify", nullptr, true);  // the first play's notification is superseded
    clock.Advance(600);
    music.Poll();
    music.Poll();
    EXPECT_THAT(codes, ElementsAre(kNotifySuperseded, kNotifySuccessful));
    std::string reply;
    Send("status midi mode", &reply);
    EXPECT_EQ(reply, "stopped");
}

} // namespace
