/*
 * Builds the music device and sound player that a run uses, and finds the SoundFont for MIDI. In a
 * headless run both devices are headless ones on the given clock, optionally feeding one
 * AudioOutMixer that writes a wave file. Otherwise AddPlayerDevices supplies the devices, and any
 * slot it leaves empty gets a silent headless device. The raw headless pointers point into objects
 * the unique_ptrs own, so they stay valid only as long as the AudioDevices that holds them.
 */
#include "audio/AudioDevices.h"

#include <cstdio>
#include <cstdlib>

#include "audio/AudioOutMixer.h"
#include "audio/PlayerDevices.h"
#include "platform/SoundFontLookup.h"
#include "platform/FileReader.h"
#include "platform/headless/HeadlessMusicDevice.h"
#include "platform/headless/HeadlessSoundPlayer.h"

AudioDevices::AudioDevices() = default;
AudioDevices::~AudioDevices() = default;
AudioDevices::AudioDevices(AudioDevices&&) noexcept = default;
AudioDevices& AudioDevices::operator=(AudioDevices&&) noexcept = default;

namespace {

// Opens the path as a regular file only to learn whether it can be read, and closes it at once. On
// failure, `why` (when given) gets a reason worded from the read status.
bool Readable(const std::string& path, std::string* why = nullptr)
{
    FileReadResult result;
    std::FILE* file = OpenRegularFile(path, result);
    if (file) {
        std::fclose(file);
        return true;
    }
    if (why)
        *why = result.status == FileReadStatus::kMissing    ? std::string("does not exist")
               : result.status == FileReadStatus::kReadError ? "cannot be read: " + result.why
                                                            : result.why;
    return false;
}

} // namespace

std::string FindSoundFont(const std::string& fromCommandLine, std::string* why)
{
    // A name from the command line is the only one tried: if it cannot be read the result is
    // empty, with no fallback to the environment or the default SoundFonts.
    if (!fromCommandLine.empty())
        return Readable(fromCommandLine, why) ? fromCommandLine : std::string();
    const char* env = std::getenv("SDL_SOUNDFONTS");
    return FindSoundFontIn("", env ? env : "", DebianSoundFonts());
}

AudioDevices CreateAudioDevices(const AudioOptions& options, GameClock& clock, bool headless)
{
    AudioDevices devices;
    if (headless) {
        if (!options.audioOut.empty() && options.mute)
            std::fprintf(stderr, "corvan: --mute plays nothing, so the audio output \"%s\" is not written\n",
                         options.audioOut.c_str());
        // The mixer is built only when a wave output is asked for and sound is not muted. A
        // missing SoundFont still leaves a mixer that writes effects.
        if (!options.audioOut.empty() && !options.mute) {
            std::string why;
            const std::string soundfont = FindSoundFont(options.soundfont, &why);
            if (soundfont.empty() && !options.soundfont.empty())
                std::fprintf(stderr, "corvan: the SoundFont \"%s\" %s\n", options.soundfont.c_str(), why.c_str());
            // The clock's present time becomes the file's first sample.
            auto mixer = std::make_unique<AudioOutMixer>(options.audioOut, soundfont, clock.Milliseconds());
            // A mixer that could not open its file is dropped here, so both taps below become null
            // and nothing is mixed.
            if (mixer->Ok())
                devices.audioOut = std::move(mixer);
        }
        // --no-music or --no-sound cuts that device off from the mixer, while the device itself
        // still keeps its timing.
        AudioTap* musicTap = options.noMusic ? nullptr : devices.audioOut.get();
        AudioTap* soundTap = options.noSound ? nullptr : devices.audioOut.get();
        auto music = std::make_unique<HeadlessMusicDevice>(clock, musicTap);
        auto sounds = std::make_unique<HeadlessSoundPlayer>(clock, soundTap);
        // The raw pointers are taken before the move; ownership passes to the unique_ptrs, but the
        // objects stay where they are.
        devices.headlessMusic = music.get();
        devices.headlessSounds = sounds.get();
        devices.music = std::move(music);
        devices.sounds = std::move(sounds);
        return devices;
    }

    AddPlayerDevices(options, devices);
    if (!devices.music) {
        auto music = std::make_unique<HeadlessMusicDevice>(clock);
        devices.headlessMusic = music.get();
        devices.music = std::move(music);
    }
    if (!devices.sounds) {
        // A silent player still lets a scene's sound take its time; the effects device is
        // absent, as on a machine without one.
        auto sounds = std::make_unique<HeadlessSoundPlayer>(clock, nullptr, false);
        devices.headlessSounds = sounds.get();
        devices.sounds = std::move(sounds);
    }
    return devices;
}
