/*
 * Feeds arbitrary bytes to MidiLengthMs; only crashes or sanitizer reports fail.
 */
#include <cstddef>
#include <cstdint>

#include "platform/headless/MidiLength.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MidiLengthMs(std::span<const uint8_t>(data, size));
    return 0;
}
