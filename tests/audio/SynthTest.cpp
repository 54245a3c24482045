#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>

#include "AudioFixtures.h"
#include "audio/AudioDevices.h"
#include "audio/AudioOutMixer.h"
#include "audio/GameAudio.h"
#include "audio/WaveFile.h"
#include "platform/headless/HeadlessMusicDevice.h"
#include "platform/headless/HeadlessSoundPlayer.h"
#include "platform/sdl/SdlMusicDevice.h"
#include "platform/sdl/SdlSoundPlayer.h"

using namespace audiotest;

namespace {

std::vector<uint8_t> ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Root mean square of 16-bit samples between two byte offsets.
double Rms(const std::vector<uint8_t>& pcm, size_t from, size_t to)
{
    double sum = 0;
    size_t n = 0;
    for (size_t i = from; i + 1 < to && i + 1 < pcm.size(); i += 2, ++n) {
        double v = int16_t(pcm[i] | (pcm[i + 1] << 8));
        sum += v * v;
    }
    return n ? std::sqrt(sum / double(n)) : 0;
}

class SynthTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        soundfont = FindSoundFont("");
        if (soundfont.empty())
            GTEST_SKIP() << "no SoundFont installed";
        folder.Add("song.mid", MakeMidi(960));  // one second
        folder.Add("hit.wav", MakeTone(250));
    }
    GameFolder folder;
    std::string soundfont;
};

TEST_F(SynthTest, AudioOutRendersMusicAndEffectsOnTheVirtualClock)
{
    std::filesystem::path out = folder.Root() / "run.wav";
    VirtualClock clock;
    {
        AudioOptions options;
        options.audioOut = out.string();
        AudioDevices devices = CreateAudioDevices(options, clock, true);
        ASSERT_TRUE(devices.audioOut);
        ASSERT_TRUE(devices.audioOut->HasSynth());
        CGameAudio audio(*devices.music, *devices.sounds, clock);
        audio.PlayMusic("MUSIC\\song.mid");
        audio.RunMusicRequests();
        clock.Advance(1500);
        devices.music->Poll();
        audio.StopMusicNow();
        clock.Advance(500);  // silence
        devices.music->Poll();
        audio.PlaySoundFile("MUSIC\\hit.wav");
        clock.Advance(250);
        devices.music->Poll();
    }
    auto wave = ParseWave(ReadAll(out));
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->format.samplesPerSec, 44100u);
    EXPECT_EQ(wave->format.channels, 2);
    // 1.5 s of music, 0.5 s of nothing, 0.25 s of the effect, all by the virtual clock.
    EXPECT_EQ(WaveDurationMs(wave->format, wave->data.size()), 2250u);
    const size_t perMs = 44100 * 4 / 1000;
    EXPECT_GT(Rms(wave->data, 100 * perMs, 900 * perMs), 200.0) << "the chord is not heard";
    EXPECT_LT(Rms(wave->data, 1700 * perMs, 2000 * perMs), 20.0) << "music after the stop";
    EXPECT_GT(Rms(wave->data, 2000 * perMs, 2250 * perMs), 1000.0) << "the effect is not heard";
}

// The real device: SDL_mixer's FluidSynth player into SDL's "disk" audio driver. This runs
// in real time, so it keeps to one short chord. The driver writes no faster than real time but
// falls behind on a busy machine, so where the end was reported is measured in the samples
// written by then, and the wall clock only bounds how long the test waits.
TEST_F(SynthTest, SdlMusicDevicePlaysAndLoopsThroughTheSynthesizer)
{
    std::filesystem::path out = folder.Root() / "disk.raw";
    const char* oldDriver = std::getenv("SDL_AUDIODRIVER");
    std::string saved = oldDriver ? oldDriver : "";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.string().c_str(), 1);
    auto writtenBytes = [&] {
        std::error_code ec;
        auto size = std::filesystem::file_size(out, ec);
        return ec ? uintmax_t(0) : size;
    };
    constexpr uintmax_t kBytesPerSecond = 44100 * 4;
    size_t firstRound = 0;
    {
        auto device = SdlMusicDevice::Create(soundfont);
        ASSERT_TRUE(device) << SDL_GetError();
        std::mutex lock;
        std::condition_variable endReported;
        int ended = 0;
        uintmax_t bytesAtEnd = 0;
        device->SetNotifyHandler([&](int code) {
            if (code != kNotifySuccessful)
                return;
            uintmax_t bytes = writtenBytes();
            std::lock_guard<std::mutex> guard(lock);
            ++ended;
            bytesAtEnd = bytes;
            endReported.notify_all();
        });
        ASSERT_EQ(device->SendString("open \"MUSIC\\song.mid\" type sequencer alias midi", nullptr, 0, true), 0u);
        auto playOnce = [&](int round) {
            ASSERT_EQ(device->SendString("seek midi to start notify", nullptr, 0, false), 0u);
            uintmax_t bytesAtStart = writtenBytes();
            ASSERT_EQ(device->SendString("play midi from 0 notify", nullptr, 0, true), 0u);
            std::unique_lock<std::mutex> guard(lock);
            // Only a hang runs into this: a one-second file ends long before it.
            ASSERT_TRUE(endReported.wait_for(guard, std::chrono::seconds(60), [&] { return ended >= round; }))
                << "the end of round " << round << " was not reported";
            EXPECT_EQ(ended, round);
            // Reported at the file's end, not after the synthesizer's notes have died away.
            EXPECT_LT(bytesAtEnd - std::min(bytesAtEnd, bytesAtStart), kBytesPerSecond * 18 / 10);
        };
        playOnce(1);
        firstRound = std::filesystem::file_size(out);
        playOnce(2);  // the loop: the same file again from its start
        auto pcm = ReadAll(out);
        EXPECT_GT(Rms(pcm, firstRound, pcm.size()), 100.0) << "the second round is silent";
        device->SendString("close midi", nullptr, 0, false);
    }
    if (oldDriver)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    auto pcm = ReadAll(out);
    ASSERT_GT(pcm.size(), kBytesPerSecond);
    EXPECT_GT(Rms(pcm, 0, firstRound), 100.0) << "the first round is silent";
}

TEST(SdlSoundPlayerTest, SelectionBufferRestartsOnItsOwnChannelAndSceneSoundPlaysOnAnother)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound card needed; an explicit choice wins
    SdlSoundPlayer player;
    if (!player.HasDevice())
        GTEST_SKIP() << "no SDL audio driver";
    ASSERT_TRUE(player.Open());
    auto wave = ParseWave(MakeTone(300));
    ASSERT_TRUE(wave);
    auto buffer = player.CreateBuffer(wave->format, wave->data);
    ASSERT_TRUE(buffer);
    buffer->SetCurrentPosition(0);
    EXPECT_TRUE(buffer->Play());
    buffer->SetCurrentPosition(0);
    EXPECT_TRUE(buffer->Play());
    EXPECT_EQ(Mix_Playing(-1), 1) << "the second play overlapped the first";

    auto shortTone = ParseWave(MakeTone(120));
    player.StartSound("MUSIC\\t.wav", &shortTone->format, shortTone->data);
    EXPECT_EQ(Mix_Playing(SdlMixer::kSyncChannel), 1) << "the scene's sound is not playing";
    EXPECT_EQ(Mix_Playing(-1), 2) << "the scene's sound took the selection sound's channel";
    player.StopSound();
    EXPECT_EQ(Mix_Playing(SdlMixer::kSyncChannel), 0);
    buffer.reset();
    player.Close();
}

} // namespace
