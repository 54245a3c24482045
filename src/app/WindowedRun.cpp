#include <cstdio>
#include <ostream>
#include <streambuf>

#include "app/GameDlg.h"
#include "app/RunParts.h"
#include "app/SessionRecorder.h"
#include "data/AtomicFile.h"
#include "platform/GameClock.h"
#include "translation/EngineCatalogue.h"

// The desktop's runs: SDL's window loop drives the game until the window closes.

namespace {

// Streams into an AtomicFile: each line reaches the temporary as it is recorded (a crash
// leaves it beside the recording's name), and the recording takes its name at the end.
class AtomicFileBuffer final : public std::streambuf {
public:
    explicit AtomicFileBuffer(AtomicFile& file) : m_file(file) {}

protected:
    int overflow(int c) override
    {
        if (c == traits_type::eof())
            return 0;
        const char ch = char(c);
        return m_file.Write(&ch, 1) ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        return m_file.Write(s, size_t(n)) ? n : 0;
    }

private:
    AtomicFile& m_file;
};

} // namespace

int RunRecorded(const CommandLine& cl, const RunSettings& run, const std::string& dataDir, const Features& features)
{
    AtomicFile file;
    if (!file.Open(cl.recordFile)) {
        std::fprintf(stderr, "corvan: %s\n", WriteFailure(cl.recordFile, file.Why()).c_str());
        return 2;
    }
    AtomicFileBuffer buffer(file);
    std::ostream out(&buffer);
    SystemClock clock;
    SdlWindow window(kScreenWidth, kScreenHeight, WindowOptionsOf(run));
    AudioDevices devices = CreateAudioDevices(AudioOptionsOf(cl), clock, false);
    devices.music->SetNotifyHandler([&window](int code) { window.PostMusicNotify(code); });
    SessionRecorder recorder(window, clock, *devices.music, *devices.sounds, out,
                             RecordingOptions{cl.tickRate, cl.dataFileName, dataDir});
    InstallRunComforts(recorder.Game(), cl, run, devices);
    InstallFeatures(recorder.Game(), features);
    int result = recorder.Run();
    devices.music->SetNotifyHandler(nullptr);
    if (!out.flush() || !file.Commit()) {
        std::fprintf(stderr, "corvan: %s\n", WriteFailure(cl.recordFile, file.Why()).c_str());
        return 1;
    }
    return result < 0 ? 1 : 0;
}

int RunWindowed(const CommandLine& cl, const RunSettings& run, const Features& features)
{
    SystemClock clock;
    SdlWindow window(kScreenWidth, kScreenHeight, WindowOptionsOf(run));
    AudioDevices devices = CreateAudioDevices(AudioOptionsOf(cl), clock, false);
    // The sequencer reports from its own thread; the window hands the report to its thread.
    devices.music->SetNotifyHandler([&window](int code) { window.PostMusicNotify(code); });
    CGameDlg dlg(window, clock, *devices.music, *devices.sounds, cl.tickRate);
    dlg.m_dataFileName = cl.dataFileName;
    InstallRunComforts(dlg, cl, run, devices);
    InstallFeatures(dlg, features);
    int result = window.RunModal(dlg);
    devices.music->SetNotifyHandler(nullptr);
    return result < 0 ? 1 : 0;
}


std::filesystem::path EngineTextsHere(const std::string& exePath)
{
    return EngineTextsFolder(exePath);
}
