// The browser's entry: the same program as the desktop's, but the player's run is driven by the
// browser's frame callback instead of a loop of its own, and the worker pass runs there too
// (the page has no threads). Replays (--headless) run to their end inside callMain, as natively.

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/GameDlg.h"
#include "app/RunParts.h"
#include "data/AtomicFile.h"
#include "data/GameState.h"
#include "data/SaveSlots.h"
#include "platform/FileCommits.h"
#include "platform/FileReader.h"
#include "platform/GameClock.h"
#include "platform/web/WebPage.h"

namespace {

// The save folder and the settings live here; the page copies it to IndexedDB.
constexpr std::string_view kPersistFolder = "/persist/";
// Where F12 writes its pictures before the page offers them as a download.
constexpr const char* kScreenshotFolder = "/tmp/screenshots";

bool Under(const std::string& path, std::string_view folder)
{
    return path.compare(0, folder.size(), folder) == 0;
}

void OnFileCommitted(const std::filesystem::path& file)
{
    const std::string path = file.lexically_normal().string();
    if (Under(path, kPersistFolder))
        WebPage::Persist();
    else if (Under(path, std::string(kScreenshotFolder) + "/"))
        WebPage::SavedScreenshot(path);
}

// The game of the player's run, kept for the frame callback and the page's calls.
struct WebRun {
    SdlWindow* window = nullptr;
    CGameDlg* dlg = nullptr;
    MusicDevice* music = nullptr;
    GameClock* clock = nullptr;
    int tickRateHz = 60;
    bool scheduled = false;
    uint32_t scheduleStart = 0;
    uint64_t passes = 0;
};

WebRun* g_run = nullptr;

uint32_t DueTime(const WebRun& run, uint64_t pass)
{
    return run.scheduleStart + uint32_t(pass * 1000 / uint64_t(run.tickRateHz));
}

// The worker's passes that are due by now, at its steady rate. Late by a period or more (a
// hidden tab gets no frames), the schedule starts again from now, as the desktop's worker does.
void RunDueWorkerPasses(WebRun& run)
{
    const uint32_t now = run.clock->Milliseconds();
    const uint32_t period = std::max(1, 1000 / run.tickRateHz);
    if (!run.scheduled || int32_t(now - DueTime(run, run.passes)) >= int32_t(period)) {
        run.scheduled = true;
        run.scheduleStart = now;
        run.passes = 0;
    }
    while (int32_t(DueTime(run, run.passes) - now) <= 0) {
        run.dlg->RunWorkerPass();
        ++run.passes;
    }
}

void Frame()
{
    WebRun& run = *g_run;
    run.music->Poll();
    RunDueWorkerPasses(run);
    if (run.window->Step(*run.dlg))
        return;
    // The game has ended: the page offers a new start; the module stays as it is, idle.
    run.window->Close(*run.dlg);
    run.music->SetNotifyHandler(nullptr);
    g_run = nullptr;
    emscripten_cancel_main_loop();
    WebPage::Quit();
}

} // namespace

int RunWindowed(const CommandLine& cl, const RunSettings& run, const Features& features)
{
    // Everything here lives on after callMain returns: the main loop below leaves this frame
    // without unwinding it, so the game keeps its objects where the desktop keeps them.
    SystemClock clock;
    SdlWindow window(kScreenWidth, kScreenHeight, WindowOptionsOf(run));
    AudioDevices devices = CreateAudioDevices(AudioOptionsOf(cl), clock, false);
    devices.music->SetNotifyHandler([&window](int code) { window.PostMusicNotify(code); });
    CGameDlg dlg(window, clock, *devices.music, *devices.sounds, cl.tickRate);
    dlg.m_dataFileName = cl.dataFileName;
    dlg.UseManualWorker();
    InstallRunComforts(dlg, cl, run, devices);
    InstallFeatures(dlg, features);
    if (!window.Open(dlg)) {
        devices.music->SetNotifyHandler(nullptr);
        return 1;
    }
    WebRun web{&window, &dlg, devices.music.get(), &clock, std::clamp(cl.tickRate, 1, 1000)};
    g_run = &web;
    // Paced by the browser's frames; the call does not return.
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}

int RunRecorded(const CommandLine& cl, const RunSettings&, const std::string&, const Features&)
{
    std::fprintf(stderr, "corvan: --record is not available in the browser; %s is not written\n",
                 cl.recordFile.c_str());
    return 2;
}

std::filesystem::path EngineTextsHere(const std::string&)
{
    return "/texts";
}

extern "C" {

EMSCRIPTEN_KEEPALIVE void corvan_music_ended()
{
    if (g_run)
        g_run->music->Poll();
}

EMSCRIPTEN_KEEPALIVE void corvan_open_settings()
{
    if (g_run)
        g_run->dlg->OnKeyDown(WindowMessages::kKeyF1);
}

EMSCRIPTEN_KEEPALIVE void corvan_screenshot()
{
    if (g_run)
        g_run->window->TakeScreenshot();
}

// "" when the file was accepted and copied in as the slot, else the reason.
EMSCRIPTEN_KEEPALIVE const char* corvan_import_slot(int slot, const char* fsPath)
{
    static std::string answer;
    answer.clear();
    GameState state;
    std::string problem;
    const std::optional<std::filesystem::path> target = SaveSlotWritePath(slot);
    std::vector<uint8_t> bytes;
    if (!target) {
        answer = "there is no slot " + std::to_string(slot);
    } else if (!LoadCheckedSaveFile(fsPath, state, nullptr, &problem, g_run ? &g_run->dlg->m_mainScript : nullptr)) {
        answer = problem;
    } else if (const FileReadResult read = ReadRegularFile(fsPath, size_t(1) << 20, bytes); !read.Ok()) {
        answer = std::string(fsPath) + ": " + read.why;
    } else if (!WriteFileAtomically(*target, bytes.data(), bytes.size(), &problem)) {
        answer = WriteFailure(*target, problem);
    }
    return answer.c_str();
}

} // extern "C"

int main(int argc, char** argv)
{
    SetFileCommitListener(OnFileCommitted);
    setenv("XDG_PICTURES_DIR", kScreenshotFolder, 0);
    std::error_code ec;
    std::filesystem::create_directories(kScreenshotFolder, ec);
    return CGameApp().Run(argc, argv);
}
