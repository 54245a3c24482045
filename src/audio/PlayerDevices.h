#pragma once
#include "audio/AudioDevices.h"

// The platform's devices for a player's run (SDL_mixer on the desktop, the page in the
// browser): sets devices.music and devices.sounds to those that can play, leaving the others
// unset for CreateAudioDevices to fill with silent ones.
void AddPlayerDevices(const AudioOptions& options, AudioDevices& devices);
