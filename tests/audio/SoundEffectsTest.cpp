/*
 * Tests CGameAudio's sound effects against a recording HeadlessSoundPlayer. The selection sound is
 * loaded into a buffer and replayed from its start. Scene sounds are played by name, and their
 * length is waited for on the virtual clock instead of blocking the caller. Shutdown releases the
 * sounds. Each check reads the player's call log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AudioFixtures.h"
#include "audio/GameAudio.h"
#include "platform/headless/HeadlessMusicDevice.h"
#include "platform/headless/HeadlessSoundPlayer.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using namespace audiotest;

namespace {

class SoundEffectsTest : public ::testing::Test {
protected:
    GameFolder folder;
    VirtualClock clock;
    HeadlessMusicDevice music{clock};
    HeadlessSoundPlayer sounds{clock};
    CGameAudio audio{music, sounds, clock};
};

TEST_F(SoundEffectsTest, BootLoadsTheSelectionSoundIntoABuffer)
{
    folder.Add("select_se.wav", MakeTone(200));
    // Loading opens the device and makes one buffer whose length is the tone's 200 ms.
    audio.LoadSelectSound();
    EXPECT_TRUE(audio.HasSelectSound());
    auto entries = sounds.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].call, "open");
    EXPECT_EQ(entries[1].call, "buffer");
    EXPECT_EQ(entries[1].lengthMs, 200u);
}

TEST_F(SoundEffectsTest, AMissingOrBrokenSelectionSoundLeavesNoBufferAndPlaysNothing)
{
    audio.LoadSelectSound();
    EXPECT_FALSE(audio.HasSelectSound());

    // Truncated data fails to load, and the error written to stderr names the game's path.
    folder.Add("select_se.wav", Truncated(MakeTone(200)));
    ::testing::internal::CaptureStderr();
    audio.LoadSelectSound();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(audio.HasSelectSound());
    EXPECT_THAT(err, HasSubstr("MUSIC\\select_se.wav"));

    audio.PlaySelectSound();
    // Only opens are in the log: with no buffer, PlaySelectSound sends nothing to the device.
    EXPECT_THAT(sounds.Calls(), ElementsAre("open", "open"));
}

TEST_F(SoundEffectsTest, NoEffectsDeviceMeansNoSelectionSound)
{
    folder.Add("select_se.wav", MakeTone(200));
    // A player built so that its open fails, as CreateSound's false result shows; no buffer can
    // then be made.
    HeadlessSoundPlayer none(clock, nullptr, false);
    CGameAudio game(music, none, clock);
    EXPECT_FALSE(game.CreateSound());
    game.LoadSelectSound();
    EXPECT_FALSE(game.HasSelectSound());
    game.PlaySelectSound();
    EXPECT_THAT(none.Calls(), ElementsAre("open", "open"));
}

TEST_F(SoundEffectsTest, SelectionSoundRestartsFromItsStartInsteadOfOverlapping)
{
    folder.Add("select_se.wav", MakeTone(300));
    audio.LoadSelectSound();
    sounds.ClearLog();
    audio.PlaySelectSound();
    clock.Advance(100);
    // The second play comes while the 300 ms sound is still running, so it rewinds that sound to
    // position 0 instead of adding another voice.
    audio.PlaySelectSound();
    auto entries = sounds.Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].call, "position 0");
    EXPECT_EQ(entries[1].call, "play");
    EXPECT_FALSE(entries[1].restarted);
    EXPECT_EQ(entries[2].call, "position 0");
    EXPECT_EQ(entries[3].call, "play");
    EXPECT_TRUE(entries[3].restarted);
}

TEST_F(SoundEffectsTest, ASceneSoundPlaysForItsLengthOnTheGameClockWithoutHoldingTheCaller)
{
    folder.Add("boom.wav", MakeTone(3000));
    uint32_t before = clock.Milliseconds();
    audio.PlaySoundFile("MUSIC\\boom.wav");
    // The clock has not moved, so the caller is not held for the sound's length.
    EXPECT_EQ(clock.Milliseconds(), before);
    ASSERT_EQ(sounds.Entries().size(), 1u);
    EXPECT_EQ(sounds.Entries()[0].call, "playsync MUSIC\\boom.wav");
    // The remaining time starts at the file's 3000 ms and counts down on the game clock; playing
    // ends exactly at 3000.
    EXPECT_EQ(audio.SoundFileRemainingMs(), 3000u);
    clock.Advance(2999);
    EXPECT_TRUE(audio.SoundFilePlaying());
    clock.Advance(1);
    EXPECT_FALSE(audio.SoundFilePlaying());

    // The game's names are matched without regard to case; a new sound starts a new wait.
    audio.PlaySoundFile("music\\BOOM.WAV");
    EXPECT_EQ(audio.SoundFileRemainingMs(), 3000u);
    // After StopSoundFile nothing is waited for.
    audio.StopSoundFile();
    EXPECT_FALSE(audio.SoundFilePlaying()) << "a stopped sound is still waited for";
}

TEST_F(SoundEffectsTest, AMissingSoundPlaysNothingAndTakesNoTime)
{
    audio.PlaySoundFile("MUSIC\\nothing.wav");
    EXPECT_FALSE(audio.SoundFilePlaying());
    // The name still reaches the player; only the wait is skipped.
    EXPECT_THAT(sounds.Calls(), ElementsAre("playsync MUSIC\\nothing.wav"));
}

TEST_F(SoundEffectsTest, ShutdownReleasesBufferThenDeviceAndCanRunTwice)
{
    folder.Add("select_se.wav", MakeTone(100));
    audio.LoadSelectSound();
    audio.ReleaseSounds();
    // Two releases give one close: the second finds the device closed and sends nothing.
    audio.ReleaseSounds();
    EXPECT_FALSE(audio.HasSelectSound());
    EXPECT_THAT(sounds.Calls(), ElementsAre("open", "buffer", "close"));
    audio.StopSoundFile();
    // Stopping a scene sound after release still reaches the player.
    EXPECT_EQ(sounds.Calls().back(), "stopsync");
}

} // namespace
