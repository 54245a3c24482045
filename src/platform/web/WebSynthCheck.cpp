#include "platform/MidiCheck.h"

// The page's synthesizer (FluidSynth compiled for the browser) plays the music; the engine has
// no synthesizer of its own here to load a file with beforehand, so a file our reader takes is
// handed on, and one the page's synthesizer refuses stays silent there.

void QuietSynthesizerLog() {}

std::optional<std::string> SynthRefusal(std::span<const uint8_t>)
{
    return std::nullopt;
}
