#pragma once
#include <cstdint>
#include <optional>
#include <span>

// Playing time of a Standard MIDI File in milliseconds, following its tempo changes; nothing
// when the bytes are not a MIDI file. A track cut short counts up to where it stops.
std::optional<uint32_t> MidiLengthMs(std::span<const uint8_t> bytes);
