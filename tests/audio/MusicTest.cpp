/*
 * Drives CGameAudio's music path against a recording HeadlessMusicDevice on a VirtualClock and
 * checks the exact command strings it sends. Under kPlatformWorker, PlayMusic and StopMusic only
 * set g_midiPlayRequest or g_midiStopRequest, and each RunMusicRequests pass acts on them, so a
 * change of piece spans several passes. Under kPlatformDirect the commands go out at once on the
 * calling thread, and other platform ids send nothing. Message boxes are caught through a sink,
 * and end-of-play notifications are fed straight back to OnMusicNotify. TearDown restores the sink
 * and the platform id because both are global.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "AudioFixtures.h"
#include "audio/GameAudio.h"
#include "platform/MessageBox.h"
#include "platform/headless/HeadlessMusicDevice.h"
#include "platform/headless/HeadlessSoundPlayer.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace audiotest;

namespace {

// Expected command strings, compared verbatim against the device log; kOpenA and kOpenB name files
// the fixture writes under MUSIC.
const std::string kStatus = "status midi mode";
const std::string kSeekNotify = "seek midi to start notify";
const std::string kCapability = "capability midi can play wait";
const std::string kPlayFrom0 = "play midi from 0 notify";
const std::string kStop = "stop midi";
const std::string kClose = "close midi";
const std::string kOpenA = "open \"MUSIC\\a.mid\" type sequencer alias midi";
const std::string kOpenB = "open \"MUSIC\\b.mid\" type sequencer alias midi";

// A 2-second file and a 1-second file (120 bpm, 480 ticks per quarter).
constexpr uint32_t kLengthA = 2000;

class MusicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.Add("a.mid", MakeMidi(1920));
        folder.Add("b.mid", MakeMidi(960));
        // Plain text with no MIDI header, used as a file that cannot play.
        folder.Add("text.mid", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!', '!'});
        // The worker path is the default here, and TearDown sets this global back for the next
        // test.
        g_platformId = kPlatformWorker;
        // Each box is recorded as caption|text. The previous sink is kept so TearDown can restore
        // it.
        oldSink = SetMessageBoxSink([this](const std::string& caption, const std::string& text) {
            boxes.push_back(caption + "|" + text);
        });
        // The window marshals notifications to itself; here they are handled at once.
        music.SetNotifyHandler([this](int code) { audio.OnMusicNotify(code); });
    }
    void TearDown() override
    {
        SetMessageBoxSink(oldSink);
        g_platformId = kPlatformWorker;
    }

    // Plays a file to the point where it is open and playing, and forgets the commands.
    void StartPlaying(const std::string& path)
    {
        audio.PlayMusic(path);
        audio.RunMusicRequests();
        ASSERT_TRUE(audio.MidiOpen());
        // Clearing the log lets the following expectations see only the commands of the step under
        // test.
        music.ClearLog();
    }

    GameFolder folder;
    VirtualClock clock;
    HeadlessMusicDevice music{clock};
    HeadlessSoundPlayer sounds{clock};
    // audio holds the device and clock it is given, so they are declared first and are built
    // before it.
    CGameAudio audio{music, sounds, clock};
    std::vector<std::string> boxes;
    MessageBoxSink oldSink;
};

TEST_F(MusicTest, WorkerPathDefersEverythingToTheWorkerPass)
{
    audio.PlayMusic("MUSIC\\a.mid");
    // Nothing reaches the device until the worker pass; only the request flag is set.
    EXPECT_THAT(music.Commands(), IsEmpty());
    EXPECT_TRUE(g_midiPlayRequest);

    audio.RunMusicRequests();
    // One pass does the whole start: check that the alias is free, open, seek with notify, poll
    // capability, then play from 0.
    EXPECT_THAT(music.Commands(), ElementsAre(kStatus, kOpenA, kSeekNotify, kCapability, kPlayFrom0));
    auto entries = music.Entries();
    EXPECT_EQ(entries[0].reply, "");          // nothing open under the alias
    EXPECT_TRUE(entries[1].notifyWindow);     // open: the window is the callback
    EXPECT_FALSE(entries[2].notifyWindow);    // seek-notify has none
    EXPECT_EQ(entries[3].reply, "true");
    EXPECT_TRUE(entries[4].notifyWindow);
    EXPECT_TRUE(audio.MidiOpen());
    EXPECT_FALSE(g_midiPlayRequest);
    EXPECT_EQ(audio.MidiFile(), "MUSIC\\a.mid");
    EXPECT_THAT(boxes, IsEmpty());
}

TEST_F(MusicTest, AskingForThePlayingFileChangesNothing)
{
    StartPlaying("MUSIC\\a.mid");
    clock.Advance(500);
    // The same name while it is open and playing raises no request, so the next pass sends
    // nothing.
    audio.PlayMusic("MUSIC\\a.mid");
    EXPECT_FALSE(g_midiPlayRequest);
    audio.RunMusicRequests();
    EXPECT_THAT(music.Commands(), IsEmpty());
}

TEST_F(MusicTest, StopForgetsTheNameSoTheSameFileStartsAgain)
{
    StartPlaying("MUSIC\\a.mid");
    audio.StopMusic();
    // On the worker path a stop also waits for a pass.
    EXPECT_THAT(music.Commands(), IsEmpty());
    audio.RunMusicRequests();
    EXPECT_THAT(music.Commands(), ElementsAre(kStop, kClose));
    EXPECT_FALSE(audio.MidiOpen());
    // The name is cleared here, so asking for the same file below counts as a new request and goes
    // through the full start.
    EXPECT_EQ(audio.MidiFile(), "");
    EXPECT_FALSE(g_midiStopRequest);

    music.ClearLog();
    audio.PlayMusic("MUSIC\\a.mid");
    audio.RunMusicRequests();
    EXPECT_THAT(music.Commands(), ElementsAre(kStatus, kOpenA, kSeekNotify, kCapability, kPlayFrom0));
}

TEST_F(MusicTest, PlayThenStopRunsTheStopFirstAndKeepsThePendingName)
{
    audio.PlayMusic("MUSIC\\a.mid");
    audio.StopMusic();
    // With both flags set, the pass runs the stop first. It leaves the play request for the next
    // pass and keeps a.mid as the wanted name.
    audio.RunMusicRequests();
    EXPECT_THAT(music.Commands(), ElementsAre(kStop, kClose));
    EXPECT_EQ(audio.MidiFile(), "MUSIC\\a.mid");
    EXPECT_TRUE(g_midiPlayRequest);

    audio.RunMusicRequests();
    EXPECT_THAT(music.Commands(), ElementsAre(kStop, kClose, kStatus, kOpenA, kSeekNotify, kCapability, kPlayFrom0));
}

TEST_F(MusicTest, ChangeOfMusicTakesThreePasses)
{
    StartPlaying("MUSIC\\a.mid");
    audio.PlayMusic("MUSIC\\b.mid");

    audio.RunMusicRequests();  // the old sequencer is still open: ask for a stop
    EXPECT_THAT(music.Commands(), ElementsAre(kStatus));
    EXPECT_EQ(music.Entries()[0].reply, "playing");
    EXPECT_TRUE(g_midiStopRequest);

    audio.RunMusicRequests();  // the stop closes it and keeps the new name
    EXPECT_THAT(music.Commands(), ElementsAre(kStatus, kStop, kClose));
    EXPECT_EQ(audio.MidiFile(), "MUSIC\\b.mid");
    EXPECT_FALSE(audio.MidiOpen());

    // Third pass: the play request is still set and nothing is open, so b goes through the full
    // start.
    audio.RunMusicRequests();
    EXPECT_THAT(music.Commands(),
                ElementsAre(kStatus, kStop, kClose, kStatus, kOpenB, kSeekNotify, kCapability, kPlayFrom0));
    EXPECT_FALSE(g_midiPlayRequest);
    EXPECT_TRUE(audio.MidiOpen());
}

TEST_F(MusicTest, EndOfPlayRestartsTheSameFileFromTheStart)
{
    StartPlaying("MUSIC\\a.mid");
    EXPECT_EQ(music.LoadedLengthMs(), kLengthA);
    // One millisecond short of the end, so the device tells nothing yet.
    clock.Advance(kLengthA - 1);
    music.Poll();
    EXPECT_THAT(music.Notifications(), IsEmpty());

    clock.Advance(1);
    // The fixture's handler passes the success code to OnMusicNotify, which raises the replay
    // request.
    music.Poll();
    EXPECT_THAT(music.Notifications(), ElementsAre(kNotifySuccessful));
    EXPECT_TRUE(g_midiReplayRequest);

    // A replay sends no status and no open because the sequencer is still open; only seek,
    // capability and play go out.
    audio.RunMusicRequests();
    EXPECT_THAT(music.Commands(), ElementsAre(kSeekNotify, kCapability, kPlayFrom0));
    EXPECT_FALSE(g_midiReplayRequest);

    // And again at the end of the second round.
    music.ClearLog();
    // The replay restarted the piece's timing, so a full kLengthA later it ends and restarts
    // again.
    clock.Advance(kLengthA);
    music.Poll();
    audio.RunMusicRequests();
    EXPECT_THAT(music.Commands(), ElementsAre(kSeekNotify, kCapability, kPlayFrom0));
}

TEST_F(MusicTest, NotificationsOtherThanSuccessOrWhileClosedAreIgnored)
{
    StartPlaying("MUSIC\\a.mid");
    // Aborted and superseded codes do not raise a replay request.
    audio.OnMusicNotify(kNotifyAborted);
    audio.OnMusicNotify(kNotifySuperseded);
    EXPECT_FALSE(g_midiReplayRequest);
    audio.StopMusic();
    audio.RunMusicRequests();  // stop aborts the pending play notification
    EXPECT_THAT(music.Notifications(), ElementsAre(kNotifyAborted));
    // A success code after the sequencer is closed is ignored too, so a late notification cannot
    // restart a stopped piece.
    audio.OnMusicNotify(kNotifySuccessful);
    EXPECT_FALSE(g_midiReplayRequest);
}

TEST_F(MusicTest, OpenFailureKeepsTheRequestAndRetriesEveryPass)
{
    audio.PlayMusic("MUSIC\\missing.mid");
    audio.RunMusicRequests();
    audio.RunMusicRequests();
    auto entries = music.Entries();
    // Each pass sends status and open, then stops when the open fails: two passes give four
    // entries.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[1].command, "open \"MUSIC\\missing.mid\" type sequencer alias midi");
    EXPECT_EQ(entries[1].error, kMusicErrFileNotFound);
    EXPECT_EQ(entries[3].error, kMusicErrFileNotFound);
    EXPECT_TRUE(g_midiPlayRequest);
    EXPECT_FALSE(audio.MidiOpen());
    // A missing file shows no message box; the request stays and every pass tries again.
    EXPECT_THAT(boxes, IsEmpty());

    // Another request replaces the failing one.
    audio.PlayMusic("MUSIC\\a.mid");
    audio.RunMusicRequests();
    EXPECT_TRUE(audio.MidiOpen());
    EXPECT_FALSE(g_midiPlayRequest);
}

// A file that cannot play (not MIDI, or refused by the synthesizer's own loader) is said once,
// in the frame and on stderr, and opened once per request: no retry at every pass, and the
// same name asked for again waits for another piece in between.
TEST_F(MusicTest, AFileThatCannotPlayIsSaidOnceAndOpenedOncePerRequest)
{
    // Starts with the OGG page signature, so the check names the data as OGG.
    folder.Add("song.mid", {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // Valid MIDI that the synthesizer's own loader refuses.
    folder.Add("crowd.mid", MakeMidiTracks(200));
    const struct {
        const char* path;
        const char* reason;
    } cases[] = {{"MUSIC\\text.mid", "not a MIDI file"},
                 {"MUSIC\\song.mid", "this is OGG data"},
                 {"MUSIC\\crowd.mid", "synthesizer refuses"}};
    for (const auto& c : cases) {
        boxes.clear();
        music.ClearLog();
        const std::string open = "open \"" + std::string(c.path) + "\" type sequencer alias midi";
        // Counts the opens of this case's file in the log since the clear at the top of the loop.
        auto opens = [&] {
            const auto commands = music.Commands();
            return std::count(commands.begin(), commands.end(), open);
        };
        ::testing::internal::CaptureStderr();
        audio.PlayMusic(c.path);
        for (int pass = 0; pass < 5; ++pass)
            audio.RunMusicRequests();
        // Asking again right away for the same failing name sends no open, so the count stays at
        // one.
        audio.PlayMusic(c.path);
        audio.RunMusicRequests();
        EXPECT_EQ(opens(), 1) << c.path;
        EXPECT_FALSE(g_midiPlayRequest);

        // Another piece, then this one again: one more open, nothing more said.
        audio.PlayMusic("MUSIC\\a.mid");
        audio.RunMusicRequests();
        audio.PlayMusic(c.path);
        for (int pass = 0; pass < 5; ++pass)
            audio.RunMusicRequests();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(opens(), 2) << c.path;
        ASSERT_EQ(boxes.size(), 1u) << c.path;
        EXPECT_NE(boxes[0].find(c.path), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find(c.reason), std::string::npos) << boxes[0];
        // Stderr has as many newlines as the box text plus one, so the reason is written there
        // once and not once per pass.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), std::count(boxes[0].begin(), boxes[0].end(), '\n') + 1)
            << err;
        // Closes at once so the next case starts with nothing open.
        audio.StopMusicNow();
    }
}

// failing is the command prefix made to fail; suffix is the text the box must end with after the
// device's error text.
struct MusicErrorCase {
    const char* failing;
    const char* suffix;
};

class MusicErrorTest : public MusicTest, public ::testing::WithParamInterface<MusicErrorCase> {};

TEST_P(MusicErrorTest, SeekAndPlayErrorsShowTheDeviceTextAndKeepTheRequest)
{
    // Only the named step returns a hardware error; the open before it succeeds, so the sequencer
    // is left open.
    music.FailCommand(GetParam().failing, kMusicErrHardware);
    audio.PlayMusic("MUSIC\\a.mid");
    audio.RunMusicRequests();
    ASSERT_EQ(boxes.size(), 1u);
    // The caption is the fixed text before the bar. The body is the device's error text followed
    // by the step's suffix exactly as given.
    EXPECT_EQ(boxes[0], std::string("確認|") + music.ErrorText(kMusicErrHardware) + GetParam().suffix);
    EXPECT_FALSE(audio.MidiOpen());
    EXPECT_TRUE(g_midiPlayRequest);

    // The sequencer stayed open: the next passes close it and try again, which now works.
    audio.RunMusicRequests();
    audio.RunMusicRequests();
    audio.RunMusicRequests();
    EXPECT_TRUE(audio.MidiOpen());
    EXPECT_FALSE(g_midiPlayRequest);
}

// Runs the test once with the seek failing and once with the play failing.
INSTANTIATE_TEST_SUITE_P(Steps, MusicErrorTest,
                         ::testing::Values(MusicErrorCase{"seek midi to start notify", "Seek"},
                                           MusicErrorCase{"play midi from 0", " Play"}));

TEST_F(MusicTest, CapabilityWaitGivesUpAfterTwoSeconds)
{
    // The device is never ready, so the pass keeps polling capability until kCapabilityWaitMs has
    // passed on the virtual clock.
    music.SetReady(false);
    uint32_t start = clock.Milliseconds();
    audio.PlayMusic("MUSIC\\a.mid");
    audio.RunMusicRequests();
    uint32_t waited = clock.Milliseconds() - start;
    EXPECT_GE(waited, CGameAudio::kCapabilityWaitMs);
    // The wait is measured on the virtual clock, which the audio code advances while it waits; it
    // must give up within 100 ms after the limit.
    EXPECT_LT(waited, CGameAudio::kCapabilityWaitMs + 100);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], std::string("確認|") + music.ErrorText(kMusicErrDeviceNotReady) + " Wait");
    // Giving up keeps the play request for a later pass.
    EXPECT_TRUE(g_midiPlayRequest);
    // It asked again and again in between, not once.
    auto commands = music.Commands();
    EXPECT_GT(std::count(commands.begin(), commands.end(), kCapability), 10);
}

TEST_F(MusicTest, ShutdownStopIsImmediateAndSafeToRepeat)
{
    StartPlaying("MUSIC\\a.mid");
    audio.StopMusicNow();
    audio.StopMusicNow();
    auto entries = music.Entries();
    // StopMusicNow does not check first whether anything is open: the second call sends stop and
    // close again. The device's error on that close changes no state.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].command, kStop);
    EXPECT_EQ(entries[0].error, 0u);
    EXPECT_EQ(entries[3].command, kClose);
    EXPECT_EQ(entries[3].error, kMusicErrInvalidDeviceName);  // already closed: the device says so
    EXPECT_FALSE(audio.MidiOpen());
    EXPECT_EQ(audio.MidiFile(), "");
}

// Forwards to a device and runs a hook just before a command that starts with a prefix: a
// way to let the window act in the middle of the worker's steps.
class InterleavingDevice final : public MusicDevice {
public:
    InterleavingDevice(MusicDevice& inner, std::string prefix, std::function<void()> hook)
        : m_inner(inner), m_prefix(std::move(prefix)), m_hook(std::move(hook)) {}
    uint32_t SendString(std::string_view command, std::string* reply, size_t size, bool notify) override
    {
        // The hook runs at most once: std::exchange empties it before calling it, so a hook that
        // itself sends a command cannot run again.
        if (m_hook && command.substr(0, m_prefix.size()) == m_prefix)
            std::exchange(m_hook, nullptr)();
        return m_inner.SendString(command, reply, size, notify);
    }
    std::string ErrorText(uint32_t error) override { return m_inner.ErrorText(error); }
    void SetNotifyHandler(MusicNotifyHandler handler) override { m_inner.SetNotifyHandler(std::move(handler)); }

private:
    // Referenced, not owned; the inner device must outlive this one.
    MusicDevice& m_inner;
    std::string m_prefix;
    std::function<void()> m_hook;
};

TEST_F(MusicTest, RequestMadeWhileAnotherOpensIsNotLost)
{
    // Declared first so the hook can capture it by reference and reach the CGameAudio built after
    // the device.
    CGameAudio* game = nullptr;
    InterleavingDevice device(music, "play midi from 0", [&] { game->PlayMusic("MUSIC\\b.mid"); });
    CGameAudio interleaved(device, sounds, clock);
    game = &interleaved;

    interleaved.PlayMusic("MUSIC\\a.mid");
    interleaved.RunMusicRequests();  // a opens; b is asked for just before a starts
    EXPECT_TRUE(g_midiPlayRequest);
    // The request for b made during the start of a is kept: the name is b and the play flag is
    // still set.
    EXPECT_EQ(interleaved.MidiFile(), "MUSIC\\b.mid");

    music.ClearLog();
    // Then the usual change of piece: ask for a stop, stop and close, then open b.
    interleaved.RunMusicRequests();
    interleaved.RunMusicRequests();
    interleaved.RunMusicRequests();
    EXPECT_THAT(music.Commands(),
                ElementsAre(kStatus, kStop, kClose, kStatus, kOpenB, kSeekNotify, kCapability, kPlayFrom0));
    EXPECT_FALSE(g_midiPlayRequest);
}

TEST_F(MusicTest, OtherPlatformIdsPlayNoMusic)
{
    // Zero is neither the worker id nor the direct id; TearDown sets the worker id back.
    g_platformId = 0;
    audio.PlayMusic("MUSIC\\a.mid");
    audio.StopMusic();
    audio.RunMusicRequests();
    EXPECT_THAT(music.Commands(), IsEmpty());
    EXPECT_FALSE(audio.MidiOpen());
}

// The same fixture, with the direct id set after the base SetUp has set the worker id.
class DirectMusicTest : public MusicTest {
protected:
    void SetUp() override
    {
        MusicTest::SetUp();
        g_platformId = kPlatformDirect;
    }
};

TEST_F(DirectMusicTest, PlaySendsOpenSeekPlayOnTheCallingThread)
{
    audio.PlayMusic("MUSIC\\a.mid");
    // No status check or capability wait on this path, and the seek has no notify; only the play
    // notify goes to the window.
    EXPECT_THAT(music.Commands(), ElementsAre(kOpenA, "seek midi to start", "play midi notify"));
    auto entries = music.Entries();
    EXPECT_FALSE(entries[0].notifyWindow);
    EXPECT_TRUE(entries[2].notifyWindow);
    EXPECT_TRUE(audio.MidiOpen());
    EXPECT_FALSE(g_midiPlayRequest);

    music.ClearLog();
    audio.PlayMusic("MUSIC\\b.mid");
    // A new name while a piece plays stops and closes the old one first, in the same call.
    EXPECT_THAT(music.Commands(), ElementsAre(kStop, kClose, kOpenB, "seek midi to start", "play midi notify"));
}

TEST_F(DirectMusicTest, StopKeepsTheNameSoTheSameFileDoesNothingUntilAnother)
{
    audio.PlayMusic("MUSIC\\a.mid");
    music.ClearLog();
    audio.StopMusic();
    EXPECT_THAT(music.Commands(), ElementsAre(kStop, kClose));
    EXPECT_FALSE(audio.MidiOpen());
    // Unlike the worker path, stop keeps the name, so the same name sends nothing until a
    // different one has been asked for.
    EXPECT_EQ(audio.MidiFile(), "MUSIC\\a.mid");

    music.ClearLog();
    audio.PlayMusic("MUSIC\\a.mid");
    EXPECT_THAT(music.Commands(), IsEmpty());
    audio.PlayMusic("MUSIC\\b.mid");
    audio.PlayMusic("MUSIC\\a.mid");
    EXPECT_EQ(music.Commands().back(), "play midi notify");
    EXPECT_TRUE(audio.MidiOpen());
}

TEST_F(DirectMusicTest, EndOfPlayChecksStatusThenSeeksAndPlays)
{
    audio.PlayMusic("MUSIC\\a.mid");
    music.ClearLog();
    clock.Advance(kLengthA);
    music.Poll();
    // Here the notification itself checks status, then seeks and plays at once; no replay flag is
    // left for the worker.
    EXPECT_THAT(music.Commands(), ElementsAre(kStatus, "seek midi to start", "play midi notify"));
    EXPECT_EQ(music.Entries()[0].reply, "stopped");
    EXPECT_FALSE(g_midiReplayRequest);

    // The worker has nothing to do on this path.
    music.ClearLog();
    audio.RunMusicRequests();
    EXPECT_THAT(music.Commands(), IsEmpty());
}

TEST_F(DirectMusicTest, OpenFailureGoesUnnoticed)
{
    audio.PlayMusic("MUSIC\\missing.mid");
    auto entries = music.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].error, kMusicErrFileNotFound);
    // The open fails, yet seek and play are still sent, and the device answers that no device has
    // the alias. The state still says open, and no box is shown.
    EXPECT_EQ(entries[2].error, kMusicErrInvalidDeviceName);
    EXPECT_TRUE(audio.MidiOpen());
    EXPECT_THAT(boxes, IsEmpty());
}

} // namespace
