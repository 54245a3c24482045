#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// What the synthesizer is given and whether it will play it. Our own reader (MidiLengthMs)
// follows the standard loosely; FluidSynth's is strict, so a file is handed to it rewritten as
// the standard reads it, and loaded once by FluidSynth itself before it is ever played.

// The file as the standard reads it: chunks other than "MTrk" skipped, the header's track
// count set to the tracks there are, format 1 for more than one track. Nothing when the bytes
// are not a MIDI file.
std::optional<std::vector<uint8_t>> StandardMidi(std::span<const uint8_t> bytes);

// FluidSynth's reason for refusing the file (its own loader, run here on the calling thread,
// with no sound); nothing when it plays it.
std::optional<std::string> SynthRefusal(std::span<const uint8_t> midi);

// What the bytes are by their first bytes ("OGG Vorbis", "RIFF WAVE"...), for music that is
// not MIDI; "" when unknown or MIDI.
std::string MusicKindByMagic(std::span<const uint8_t> bytes);

// A music file as a device loads it: the standard form for the synthesizer and its playing
// time by our reader; nothing, with the reason in `why`, for a file that is not MIDI (named by
// what it is) or that the synthesizer refuses.
struct PlayableMidi {
    std::vector<uint8_t> standard;
    uint32_t lengthMs = 0;
};
std::optional<PlayableMidi> CheckMidi(std::span<const uint8_t> bytes, std::string& why);

// FluidSynth's errors go to stderr once each, however often it repeats them; its warnings and
// chatter not at all. Safe to call again.
void QuietSynthesizerLog();
