#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The MIDI sequencer the game drives with command strings ("open ... alias midi", "play midi
// from 0 notify", "status midi mode"...). Implementations answer the way a sequencer does:
// replies for status and capability, error codes with texts, and a notification when a play
// that asked for one ends.

// Notification codes, with the values the game tests for.
inline constexpr int kNotifySuccessful = 1;
inline constexpr int kNotifySuperseded = 2;
inline constexpr int kNotifyAborted = 4;
inline constexpr int kNotifyFailure = 8;

// Error codes (0 is success); numbered like the sequencer interface the game was written for.
inline constexpr uint32_t kMusicErrUnrecognizedKeyword = 259;
inline constexpr uint32_t kMusicErrUnrecognizedCommand = 261;
inline constexpr uint32_t kMusicErrHardware = 262;
inline constexpr uint32_t kMusicErrInvalidDeviceName = 263;
inline constexpr uint32_t kMusicErrOutOfMemory = 264;
inline constexpr uint32_t kMusicErrFileNotFound = 275;
inline constexpr uint32_t kMusicErrDeviceNotReady = 276;
inline constexpr uint32_t kMusicErrDuplicateAlias = 289;
inline constexpr uint32_t kMusicErrInvalidFile = 296;

// Called with a notification code; may run on any thread (the SDL device's watcher, the
// headless driver's thread), so the owner marshals it to the window.
using MusicNotifyHandler = std::function<void(int code)>;

class MusicDevice {
public:
    virtual ~MusicDevice() = default;

    // Carries out one command string. `reply` (may be null) receives at most replySize - 1
    // characters and is cleared on an error. `notifyWindow`: the window is the callback, so a
    // "notify" command reports to the handler.
    virtual uint32_t SendString(std::string_view command, std::string* reply, size_t replySize,
                                bool notifyWindow) = 0;

    // Text for an error code, at most 255 characters.
    virtual std::string ErrorText(uint32_t error) = 0;

    virtual void SetNotifyHandler(MusicNotifyHandler handler) = 0;

    // Delivers an end of play that is due; devices on a virtual clock need this after the clock
    // moves, real devices report by themselves.
    virtual void Poll() {}

    // The player's music volume, 0 (silent) to 100 (as the file plays); kept across plays.
    virtual void SetVolume(int /*percent*/) {}
};
