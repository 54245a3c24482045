/*
 * Tests the headless sequencer side of the audio code. MidiLengthMs times files from tempo,
 * division and SMPTE headers, and CheckMidi decides which files play and says why others do not.
 * HeadlessMusicDevice answers sequencer command strings with error codes, replies and end-of-play
 * notifications. The device keeps its open state and playback time against the VirtualClock, and
 * Poll turns elapsed time into notifications for the handler.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AudioFixtures.h"
#include "platform/MidiCheck.h"
#include "platform/headless/HeadlessMusicDevice.h"
#include "platform/headless/MidiLength.h"

using ::testing::ElementsAre;
using namespace audiotest;

namespace {

TEST(MidiLength, FollowsTempoAndDivision)
{
    // 480 ticks are one quarter, 500 ms at the default tempo. A tempo of 1000000 microseconds per
    // quarter doubles that, and 96 ticks at a division of 96 are again one quarter.
    EXPECT_EQ(MidiLengthMs(MakeMidi(480)), 500u);
    EXPECT_EQ(MidiLengthMs(MakeMidi(480, 1000000)), 1000u);
    EXPECT_EQ(MidiLengthMs(MakeMidi(96, 500000, 96)), 500u);
    // SMPTE timing: 25 frames of 40 ticks, 1000 ticks a second.
    auto smpte = MakeMidi(1500);
    // Bytes 12 and 13 are the header's division: a negative high byte is the SMPTE frame rate and
    // the low byte the ticks per frame, so 1500 ticks take 1.5 s.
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
    // A track chunk's length comes before its bytes, so the track is built first and then
    // measured.
    PutBe32(file, uint32_t(track.size()));
    file.insert(file.end(), track.begin(), track.end());
    EXPECT_EQ(MidiLengthMs(file), 1500u);
}

TEST(MidiLength, RefusesWhatIsNotMidiAndSurvivesCutFiles)
{
    // Empty input, wave data and a zero division all give no length rather than a value.
    EXPECT_FALSE(MidiLengthMs(std::vector<uint8_t>{}));
    EXPECT_FALSE(MidiLengthMs(MakeTone(10)));
    auto zeroDivision = MakeMidi(480);
    zeroDivision[12] = zeroDivision[13] = 0;
    EXPECT_FALSE(MidiLengthMs(zeroDivision));
    auto cut = MakeMidi(480);
    cut.resize(cut.size() - 8);  // the track's end is gone; what is there still counts
    EXPECT_EQ(MidiLengthMs(cut), 500u);
}

// Files the standard allows but FluidSynth's strict reader does not are handed to it in the
// standard's form and play; what cannot play is named.
TEST(MidiCheck, FilesTheStandardAllowsPlayAndTheOthersSayWhy)
{
    const std::vector<uint8_t> plain = MakeMidi(960);
    // Copies the 14-byte header, adds a chunk with an unknown tag and three data bytes, then the
    // rest of the file, so the unknown chunk comes before the track.
    std::vector<uint8_t> unknownChunk(plain.begin(), plain.begin() + 14);
    PutTag(unknownChunk, "XFIH");
    PutBe32(unknownChunk, 3);
    unknownChunk.insert(unknownChunk.end(), {1, 2, 3});
    unknownChunk.insert(unknownChunk.end(), plain.begin() + 14, plain.end());
    std::vector<uint8_t> fewerTracks = plain;
    fewerTracks[11] = 4;  // the header claims four tracks; one is there

    const struct {
        const char* name;
        std::vector<uint8_t> file;
        const char* why;  // "" when it plays
    } cases[] = {
        {"plain", plain, ""},
        {"unknown chunk before the first track", unknownChunk, ""},
        {"fewer tracks than the header claims", fewerTracks, ""},
        {"two hundred tracks", MakeMidiTracks(200), "the synthesizer refuses it"},
        {"a track cut short", Truncated(plain, 5), "the synthesizer refuses it"},
        {"OGG named .mid", {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0}, "not a MIDI file: this is OGG data"},
        {"a wave file", MakeTone(10), "not a MIDI file: this is RIFF WAVE data"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!'}, "not a MIDI file"},
    };
    for (const auto& c : cases) {
        std::string why;
        const std::optional<PlayableMidi> midi = CheckMidi(c.file, why);
        // An empty why marks a case that must play.
        if (*c.why == '\0') {
            ASSERT_TRUE(midi) << c.name << ": " << why;
            // Every playable case is built from MakeMidi(960), so it lasts 1000 ms.
            EXPECT_EQ(midi->lengthMs, 1000u) << c.name;
            // What the synthesizer gets is a file our own reader reads the same way.
            EXPECT_EQ(MidiLengthMs(midi->standard), 1000u) << c.name;
            // The standard form that is passed on must itself pass the synthesizer's check, so a
            // repaired file is not refused later.
            EXPECT_FALSE(SynthRefusal(midi->standard)) << c.name;
        } else {
            EXPECT_FALSE(midi) << c.name;
            // rfind at position 0 checks that why begins with the expected text; more detail may
            // follow it.
            EXPECT_EQ(why.rfind(c.why, 0), 0u) << c.name << ": " << why;
        }
    }
}

class SequencerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.Add("a.mid", MakeMidi(480));
        music.SetNotifyHandler([this](int code) { codes.push_back(code); });
    }
    // Uses a reply buffer of 32 characters; window says whether the command carries the notify
    // callback.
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
    // Before any open the alias is unknown: the error is returned and the reply is emptied, even
    // when it held junk.
    EXPECT_EQ(Send("status midi mode", &reply), kMusicErrInvalidDeviceName);
    EXPECT_EQ(reply, "");
    EXPECT_EQ(Send("dance midi"), kMusicErrUnrecognizedCommand);
    EXPECT_EQ(Send("open \"MUSIC\\a.mid\" type sequencer alias midi"), 0u);
    EXPECT_EQ(Send("open \"MUSIC\\a.mid\" type sequencer alias midi"), kMusicErrDuplicateAlias);
    // Commands are matched without regard to case.
    EXPECT_EQ(Send("STATUS MIDI MODE", &reply), 0u);
    EXPECT_EQ(reply, "stopped");
    EXPECT_EQ(Send("status midi length", &reply), 0u);
    // a.mid is MakeMidi(480), which lasts 500 ms.
    EXPECT_EQ(reply, "500");
    EXPECT_EQ(Send("capability midi can play wait", &reply), 0u);
    EXPECT_EQ(reply, "true");
    // A short reply buffer cuts the answer.
    EXPECT_EQ(music.SendString("capability midi can play wait", &reply, 3, false), 0u);
    // A size of 3 keeps two characters, as a C string buffer keeps room for its terminator.
    EXPECT_EQ(reply, "tr");
    EXPECT_EQ(Send("close midi"), 0u);
    // The second close finds no alias.
    EXPECT_EQ(Send("close midi"), kMusicErrInvalidDeviceName);
}

TEST_F(SequencerTest, NotificationsGoOnlyToTheWindowAndEndOnce)
{
    Send("open \"MUSIC\\a.mid\" type sequencer alias midi", nullptr, true);
    Send("play midi notify", nullptr, false);  // no callback: nothing is told
    clock.Advance(500);
    music.Poll();
    // 500 ms is the whole file, yet the play sent without the window told nothing.
    EXPECT_TRUE(codes.empty());

    Send("play midi from 0 notify", nullptr, true);
    Send("play midi from 0 notify", nullptr, true);  // the first play's notification is superseded
    clock.Advance(600);
    music.Poll();
    // Polling twice after the end still gives one success, because the end is told only once.
    music.Poll();
    EXPECT_THAT(codes, ElementsAre(kNotifySuperseded, kNotifySuccessful));
    std::string reply;
    Send("status midi mode", &reply);
    // After the end the sequencer reports stopped.
    EXPECT_EQ(reply, "stopped");
}

} // namespace
