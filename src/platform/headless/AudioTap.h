#pragma once
#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/SoundPlayer.h"

// Listens to everything the headless devices play, with the virtual time it starts at, so a
// run can be mixed into a file afterwards or as it goes.
class AudioTap {
public:
    virtual ~AudioTap() = default;
    virtual void MusicStarted(const std::filesystem::path& file, uint32_t fromMs, uint32_t atMs) = 0;
    virtual void MusicStopped(uint32_t atMs) = 0;
    // `voice` identifies a buffer: a new start on the same voice cuts the previous one off.
    virtual void SoundStarted(const void* voice, const WaveFormat& format, std::span<const uint8_t> data,
                              uint32_t atMs) = 0;
    // Time has moved on to atMs with nothing new starting.
    virtual void AdvanceTo(uint32_t atMs) = 0;
    // The player's volumes (0 to 100) from atMs on.
    virtual void MusicVolume(int /*percent*/, uint32_t /*atMs*/) {}
    virtual void SoundVolume(int /*percent*/, uint32_t /*atMs*/) {}
};
