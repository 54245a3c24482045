#pragma once
#include <string>

// Audio settings from the command line:
//   --mute               no audio device at all (music and sounds keep their timing, silently)
//   --no-music           no music device; effects still play
//   --no-sound           no effects device; music still plays
//   --soundfont FILE     the SoundFont for MIDI (else SDL_SOUNDFONTS, else Debian's GM ones)
//   --audio-out FILE.wav with --headless: mix everything played into a wave file on the virtual clock
//   --tick-rate HZ       worker passes (ticks) per second, default 60
struct AudioOptions {
    bool mute = false;
    bool noMusic = false;
    bool noSound = false;
    std::string soundfont;
    std::string audioOut;
    int tickRateHz = 60;
};
