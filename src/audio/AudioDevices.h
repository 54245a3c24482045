#pragma once
#include <memory>
#include <string>

#include "audio/AudioOptions.h"
#include "platform/GameClock.h"
#include "platform/MusicDevice.h"
#include "platform/SoundPlayer.h"

class AudioOutMixer;
class HeadlessMusicDevice;
class HeadlessSoundPlayer;

// The music device and sound player for a run, built from the options. Destroy it after the
// CGameAudio that uses it.
struct AudioDevices {
    std::unique_ptr<AudioOutMixer> audioOut;  // first member: outlives the devices that feed it
    std::unique_ptr<MusicDevice> music;
    std::unique_ptr<SoundPlayer> sounds;
    // Set when the device is the headless one (its record, its clock-driven end of play).
    HeadlessMusicDevice* headlessMusic = nullptr;
    HeadlessSoundPlayer* headlessSounds = nullptr;

    AudioDevices();
    ~AudioDevices();
    AudioDevices(AudioDevices&&) noexcept;
    AudioDevices& operator=(AudioDevices&&) noexcept;
};

// headless: record-and-complete devices on `clock` (a VirtualClock), mixed into
// options.audioOut when given. Otherwise SDL_mixer devices, except that --mute, --no-music,
// --no-sound and a missing SoundFont put silent devices on `clock` in their place.
AudioDevices CreateAudioDevices(const AudioOptions& options, GameClock& clock, bool headless);

// The SoundFont to use: --soundfont, else the first readable file of SDL_SOUNDFONTS
// (';'-separated), else Debian's default GM SoundFonts; "" when none can be read, `why` (when
// given) then saying what was wrong with --soundfont. Only regular files count: a named pipe
// would hold the synthesizer for ever.
std::string FindSoundFont(const std::string& fromCommandLine, std::string* why = nullptr);
