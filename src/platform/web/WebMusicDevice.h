#pragma once
#include <memory>
#include <string>

#include "platform/headless/SequencerDevice.h"

// The sequencer on the page's synthesizer. As on the desktop, a play ends when its file's last
// event is due, by the file's length on the browser's clock; the loop's Poll delivers the
// notification then.
class WebMusicDevice final : public SequencerDevice {
public:
    void SetVolume(int percent) override;

protected:
    uint32_t LoadFile(const std::string& gamePath, const std::filesystem::path& file) override;
    void UnloadFile() override;
    bool StartPlay(uint32_t fromMs) override;
    uint32_t StopPlay() override;
    uint32_t LengthMs() override { return m_lengthMs; }
    bool PlayHasEnded() override;

private:
    uint32_t ElapsedMs() const;

    std::string m_path;  // the standard form, written for the page
    int m_loads = 0;
    uint32_t m_lengthMs = 0;
    double m_playStart = 0;
    uint32_t m_playFrom = 0;
    bool m_started = false;
};
