#include "audio/PlayerDevices.h"

#include "platform/web/WebMusicDevice.h"
#include "platform/web/WebSoundPlayer.h"

// The page has the synthesizer and its SoundFont: the engine needs none of its own here.
void AddPlayerDevices(const AudioOptions& options, AudioDevices& devices)
{
    if (options.mute)
        return;
    if (!options.noMusic)
        devices.music = std::make_unique<WebMusicDevice>();
    if (!options.noSound)
        devices.sounds = std::make_unique<WebSoundPlayer>();
}
