/*
 * Fills the audio devices with SDL-backed music and sound players as the options ask. One mixer is
 * acquired first, and a SoundFont must be found before any music device is made. The sound player
 * is kept only when it holds that mixer.
 */
#include "audio/PlayerDevices.h"

#include <cstdio>

#include "platform/sdl/SdlMusicDevice.h"
#include "platform/sdl/SdlSoundPlayer.h"

void AddPlayerDevices(const AudioOptions& options, AudioDevices& devices)
{
    // Opened once for both devices, so a machine without one hears about it once.
    std::shared_ptr<SdlMixer> output;
    if (!options.mute && !(options.noMusic && options.noSound))
        output = SdlMixer::Acquire();
    // While this pointer lives, the devices' own Acquire calls get this same mixer instead of
    // opening the device again.
    if (output && !options.noMusic) {
        std::string why;
        std::string soundfont = FindSoundFont(options.soundfont, &why);
        if (soundfont.empty() && !options.soundfont.empty())
            std::fprintf(stderr, "corvan: the SoundFont \"%s\" %s; the music is silent\n",
                         options.soundfont.c_str(), why.c_str());
        else if (soundfont.empty())
            std::fprintf(stderr, "corvan: no SoundFont found (try --soundfont FILE); the music is silent\n");
        else
            devices.music = SdlMusicDevice::Create(soundfont);
    }
    if (output && !options.noSound) {
        auto sounds = std::make_unique<SdlSoundPlayer>();
        if (sounds->HasDevice())
            devices.sounds = std::move(sounds);
    }
}
