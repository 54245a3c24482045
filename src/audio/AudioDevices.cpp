#include "audio/AudioDevices.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "audio/AudioOutMixer.h"
#include "platform/headless/HeadlessMusicDevice.h"
#include "platform/headless/HeadlessSoundPlayer.h"
#include "platform/sdl/SdlMusicDevice.h"
#include "platform/sdl/SdlSoundPlayer.h"

#ifndef CORVAN_DEFAULT_SOUNDFONT
#define CORVAN_DEFAULT_SOUNDFONT "/usr/share/sounds/sf2/TimGM6mb.sf2"
#endif

AudioDevices::AudioDevices() = default;
AudioDevices::~AudioDevices() = default;
AudioDevices::AudioDevices(AudioDevices&&) noexcept = default;
AudioDevices& AudioDevices::operator=(AudioDevices&&) noexcept = default;

namespace {

bool Readable(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

} // namespace

std::string FindSoundFont(const std::string& fromCommandLine)
{
    if (!fromCommandLine.empty())
        return Readable(fromCommandLine) ? fromCommandLine : std::string();
    if (const char* env = std::getenv("SDL_SOUNDFONTS"); env && *env) {
        std::string list = env;
        size_t start = 0;
        while (start <= list.size()) {
            size_t end = list.find(';', start);
            if (end == std::string::npos)
                end = list.size();
            std::string one = list.substr(start, end - start);
            if (!one.empty() && Readable(one))
                return one;
            start = end + 1;
        }
    }
    return Readable(CORVAN_DEFAULT_SOUNDFONT) ? std::string(CORVAN_DEFAULT_SOUNDFONT) : std::string();
}

AudioDevices CreateAudioDevices(const AudioOptions& options, GameClock& clock, bool headless)
{
    AudioDevices devices;
    if (headless) {
        if (!options.audioOut.empty() && !options.mute) {
            auto mixer = std::make_unique<AudioOutMixer>(options.audioOut, FindSoundFont(options.soundfont),
                                                         clock.Milliseconds());
            if (mixer->Ok())
                devices.audioOut = std::move(mixer);
        }
        AudioTap* musicTap = options.noMusic ? nullptr : devices.audioOut.get();
        AudioTap* soundTap = options.noSound ? nullptr : devices.audioOut.get();
        auto music = std::make_unique<HeadlessMusicDevice>(clock, musicTap);
        auto sounds = std::make_unique<HeadlessSoundPlayer>(clock, soundTap);
        devices.headlessMusic = music.get();
        devices.headlessSounds = sounds.get();
        devices.music = std::move(music);
        devices.sounds = std::move(sounds);
        return devices;
    }

    // Opened once for both devices, so a machine without one hears about it once.
    std::shared_ptr<SdlMixer> output;
    if (!options.mute && !(options.noMusic && options.noSound))
        output = SdlMixer::Acquire();
    if (output && !options.noMusic) {
        std::string soundfont = FindSoundFont(options.soundfont);
        if (soundfont.empty() && !options.soundfont.empty())
            std::fprintf(stderr, "corvan: cannot read the SoundFont \"%s\"; the music is silent\n",
                         options.soundfont.c_str());
        else if (soundfont.empty())
            std::fprintf(stderr, "corvan: no SoundFont found (try --soundfont FILE); the music is silent\n");
        else
            devices.music = SdlMusicDevice::Create(soundfont);
    }
    if (!devices.music) {
        auto music = std::make_unique<HeadlessMusicDevice>(clock);
        devices.headlessMusic = music.get();
        devices.music = std::move(music);
    }
    if (output && !options.noSound) {
        auto sounds = std::make_unique<SdlSoundPlayer>();
        if (sounds->HasDevice())
            devices.sounds = std::move(sounds);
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
