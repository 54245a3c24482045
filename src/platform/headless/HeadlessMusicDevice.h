#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/GameClock.h"
#include "platform/headless/AudioTap.h"
#include "platform/headless/SequencerDevice.h"

// A sequencer without sound: it keeps time on a GameClock (a VirtualClock in tests and
// replays, the system clock in muted runs), reports the end of play once the clock passes the
// file's length (at the next command or Poll), and records every command it receives.
class HeadlessMusicDevice final : public SequencerDevice {
public:
    struct Entry {
        std::string command;
        uint32_t error = 0;
        std::string reply;
        bool notifyWindow = false;
        uint32_t atMs = 0;
    };

    explicit HeadlessMusicDevice(GameClock& clock, AudioTap* tap = nullptr);

    std::vector<Entry> Entries();
    std::vector<std::string> Commands();  // the command strings alone, in order
    std::vector<int> Notifications();      // codes delivered to the handler, in order
    void ClearLog();

    // The next command that starts with `prefix` fails with `error` (`times` times).
    void FailCommand(const std::string& prefix, uint32_t error, int times = 1);
    // While false, the capability query answers "false".
    void SetReady(bool ready);

    // The loaded file's length, for tests that step the clock to its end.
    uint32_t LoadedLengthMs();

    // Delivers a due end of play and lets the tap catch up with the clock.
    void Poll() override;
    void SetVolume(int percent) override;

protected:
    uint32_t LoadFile(const std::string& gamePath, const std::filesystem::path& file) override;
    void UnloadFile() override;
    bool StartPlay(uint32_t fromMs) override;
    uint32_t StopPlay() override;
    uint32_t LengthMs() override { return m_lengthMs; }
    bool PlayHasEnded() override;
    uint32_t InjectedError(std::string_view command) override;
    bool CanPlayNow() override { return m_ready; }
    void NoteCommand(std::string_view command, uint32_t error, std::string_view reply, bool notifyWindow) override;
    void NoteNotify(int code) override;

private:
    GameClock& m_clock;
    AudioTap* m_tap;
    std::filesystem::path m_file;
    uint32_t m_lengthMs = 0;
    uint32_t m_startedAt = 0;   // clock time at which position 0 would have played
    uint32_t m_playFrom = 0;
    std::vector<Entry> m_entries;
    std::vector<int> m_notifications;
    struct Failure { std::string prefix; uint32_t error; int times; };
    std::vector<Failure> m_failures;
    bool m_ready = true;
};
