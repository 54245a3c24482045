/*
 * Tests the sound font lookup and the factory that builds audio devices: which recording devices
 * it picks for headless, muted or driverless runs, and what it writes to stderr. ScopedEnv changes
 * an SDL environment variable for one scope and puts the previous value back on destruction, so
 * later tests see the environment unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "AudioFixtures.h"
#include "audio/AudioDevices.h"
#include "platform/SoundFontLookup.h"
#include "platform/headless/HeadlessMusicDevice.h"
#include "platform/headless/HeadlessSoundPlayer.h"

using namespace audiotest;

namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    // Saves the old value before changing it. A null value unsets the variable instead of setting
    // it to an empty string.
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // The pointer is kept as given, so the name must outlive the object; the tests pass string
    // literals.
    const char* m_name;
    // Empty when the variable was unset at construction, which makes the destructor unset it
    // again.
    std::optional<std::string> m_old;
};

TEST(SoundFontChoice, CommandLineThenEnvironmentThenTheInstalledOne)
{
    GameFolder folder;
    folder.Add("a.sf2", {1, 2, 3});
    folder.Add("b.sf2", {1, 2, 3});
    std::string a = (folder.Root() / "MUSIC" / "a.sf2").string();
    std::string b = (folder.Root() / "MUSIC" / "b.sf2").string();
    std::string missing = (folder.Root() / "none.sf2").string();

    // The first entry names a file that does not exist, so a lookup with no command-line path must
    // skip it and return b.
    ScopedEnv env("SDL_SOUNDFONTS", (missing + ";" + b).c_str());
    EXPECT_EQ(FindSoundFont(a), a);
    EXPECT_EQ(FindSoundFont(missing), "") << "an unreadable --soundfont is not silently replaced";
    EXPECT_EQ(FindSoundFont(""), b) << "the first readable entry of SDL_SOUNDFONTS";

    // Scopes nest: none is destroyed before env, so env's list comes back first and the original
    // value comes back last.
    ScopedEnv none("SDL_SOUNDFONTS", nullptr);
    const std::string installed = FindSoundFont("");
    const std::vector<std::filesystem::path> debian = DebianSoundFonts();
    // Which font is installed depends on the machine, so only a found font is checked against the
    // Debian list; an empty result passes.
    if (!installed.empty()) {
        EXPECT_NE(std::find(debian.begin(), debian.end(), installed), debian.end()) << installed;
    }
}

TEST(AudioDeviceFactory, HeadlessAndMutedRunsGetRecordingDevices)
{
    VirtualClock clock;
    AudioOptions options;
    // In a headless run the devices record instead of playing, and no audio output is made.
    AudioDevices headless = CreateAudioDevices(options, clock, true);
    EXPECT_TRUE(headless.headlessMusic);
    EXPECT_TRUE(headless.headlessSounds);
    EXPECT_FALSE(headless.audioOut);
    EXPECT_TRUE(headless.sounds->Open());

    options.mute = true;
    // Muted but not headless still gives recording devices, yet here the effects device refuses to
    // open.
    AudioDevices muted = CreateAudioDevices(options, clock, false);
    ASSERT_TRUE(muted.headlessMusic);
    ASSERT_TRUE(muted.headlessSounds);
    EXPECT_FALSE(muted.sounds->Open()) << "muted: no effects device, so no selection sound";
}

TEST(AudioDeviceFactory, WithoutAnAudioDeviceOneLineSaysTheGamePlaysSilently)
{
    VirtualClock clock;
    AudioOptions options;
    {
        ::testing::internal::CaptureStderr();
        AudioDevices devices = CreateAudioDevices(options, clock, false); // SDL's dummy device
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(devices.headlessSounds) << "the dummy driver opens a device";
        EXPECT_EQ(said.find("silently"), std::string::npos) << said;
    }

    // A driver name that cannot exist makes opening fail. The factory then falls back to recording
    // devices and prints exactly one line that names the driver.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    ::testing::internal::CaptureStderr();
    AudioDevices devices = CreateAudioDevices(options, clock, false);
    const std::string said = ::testing::internal::GetCapturedStderr();

    EXPECT_TRUE(devices.headlessMusic);
    EXPECT_TRUE(devices.headlessSounds);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("the game plays silently"), std::string::npos) << said;
    EXPECT_NE(said.find("no-such-driver"), std::string::npos) << "says why: " << said;
    EXPECT_FALSE(devices.sounds->Open()) << "no effects device";
}

} // namespace
