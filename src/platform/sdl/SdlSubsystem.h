#pragma once
#include <cstdint>

// Reference-counted SDL_InitSubSystem: the window, the fonts and the audio device each start
// what they need and the last user shuts it down again.
class SdlSubsystem {
public:
    // `report`: say on stderr when the subsystem cannot start.
    explicit SdlSubsystem(uint32_t flags, bool report = true);
    ~SdlSubsystem();
    SdlSubsystem(const SdlSubsystem&) = delete;
    SdlSubsystem& operator=(const SdlSubsystem&) = delete;

    bool Ok() const { return m_ok; }

private:
    uint32_t m_flags;
    bool m_ok;
};
