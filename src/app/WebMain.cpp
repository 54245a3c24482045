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

// Pacing. While frames change or input comes, the loop runs on the browser's frames. Once
// nothing has happened for a while it runs on a slow timer instead, catching up the worker's
// passes in each call: an empty frame loop alone keeps a few percent of a core busy. Input
// (corvan_wake, called by the page) brings the frames back at once.
constexpr uint32_t kIdleAfterMs = 250;
constexpr uint32_t kIdleTimerMs = 100;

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
    bool idle = false;
    uint64_t seenActivity = 0;
    uint32_t lastActivity = 0;
};

WebRun* g_run = nullptr;

uint32_t DueTime(const WebRun& run, uint64_t pass)
{
    return run.scheduleStart + uint32_t(pass * 1000 / uint64_t(run.tickRateHz));
}

// The worker's passes that are due by now, at its steady rate, so the game keeps its pace on
// the idle timer too. Later than the idle timer can explain (a hidden tab gets no frames), the
// schedule starts again from now, as the desktop's worker does after an overrun.
void RunDueWorkerPasses(WebRun& run)
{
    const uint32_t now = run.clock->Milliseconds();
    const uint32_t period = std::max(1, 1000 / run.tickRateHz);
    const uint32_t allowedLag = kIdleTimerMs + 2 * period;
    if (!run.scheduled || int32_t(now - DueTime(run, run.passes)) >= int32_t(allowedLag)) {
        run.scheduled = true;
        run.scheduleStart = now;
        run.passes = 0;
    }
    while (int32_t(DueTime(run, run.passes) - now) <= 0) {
        run.dlg->RunWorkerPass();
        ++run.passes;
    }
}

void UseFrames(WebRun& run)
{
    run.idle = false;
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
}

// After each call: frames while anything happens, else the timer, never later than the
// window's next due timer.
void PaceNextCall(WebRun& run)
{
    const uint32_t now = run.clock->Milliseconds();
    const uint64_t activity = run.window->ActivityCount();
    if (activity != run.seenActivity) {
        run.seenActivity = activity;
        run.lastActivity = now;
    }
    if (now - run.lastActivity < kIdleAfterMs) {
        if (run.idle)
            UseFrames(run);
        return;
    }
    const uint32_t wait = std::clamp<uint32_t>(run.window->MillisecondsToNextEvent(), 1, kIdleTimerMs);
    run.idle = true;
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, int(wait));
}

void Frame()
{
    WebRun& run = *g_run;
    run.music->Poll();
    RunDueWorkerPasses(run);
    if (run.window->Step(*run.dlg)) {
        PaceNextCall(run);
        return;
    }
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
    InstallRunComforts(dlg, cl, run, devices, features);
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

// Input came: the next call runs on the next frame instead of the idle timer. Restarting the
// loop drops the timer already set, so the loop never runs twice per frame.
EMSCRIPTEN_KEEPALIVE void corvan_wake()
{
    if (!g_run || !g_run->idle)
        return;
    g_run->lastActivity = g_run->clock->Milliseconds();
    emscripten_pause_main_loop();
    UseFrames(*g_run);
    emscripten_resume_main_loop();
}

EMSCRIPTEN_KEEPALIVE void corvan_music_ended()
{
    if (g_run)
        g_run->music->Poll();
    corvan_wake();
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
