#include "app/GameApp.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <streambuf>
#include <utility>
#include <string>
#include <fcntl.h>
#include <istream>
#include <unistd.h>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameDlg.h"
#include "app/HeadlessDriver.h"
#include "app/RunParts.h"
#include "app/RunSettings.h"
#include "app/SessionRecorder.h"
#include "app/SignalAwareInput.h"
#include "audio/AudioDevices.h"
#include "audio/AudioOutMixer.h"
#include "comforts/Comforts.h"
#include "comforts/ReadMarks.h"
#include "comforts/SaveFiles.h"
#include "data/AtomicFile.h"
#include "data/SaveFolder.h"
#include "data/SaveSlots.h"
#include "gfx/TextDrawing.h"
#include "platform/FileLookup.h"
#include "platform/GameClock.h"
#include "platform/MessageBox.h"
#include "platform/TerminationSignals.h"
#include "platform/headless/HeadlessWindow.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/EngineTexts.h"
#include "translation/EngineCatalogue.h"
#include "translation/LanguageFolder.h"
#include "translation/ScriptTranslator.h"
#include "testplay/SceneStart.h"
#include "testplay/TestPlayLayer.h"

#ifndef CORVAN_VERSION
#define CORVAN_VERSION "0.1.0"
#endif

namespace {

std::string ExecutablePath()
{
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return "";
    buffer[n] = '\0';
    return buffer;
}

} // namespace

AudioOptions AudioOptionsOf(const CommandLine& cl)
{
    AudioOptions options;
    options.mute = cl.mute;
    options.noMusic = cl.noMusic;
    options.noSound = cl.noSound;
    options.soundfont = cl.soundfont;
    options.audioOut = cl.audioOut;
    options.tickRateHz = cl.tickRate;
    return options;
}

namespace {

// The translations reach the player through the engines' text filter; the modes never know.
void ShowTranslations(CGameDlg& dlg, CScriptTranslator* translator)
{
    if (!translator)
        return;
    for (CScriptEngine* engine : {&dlg.m_mainScript, &dlg.m_staffScript, &dlg.m_battleScript, &dlg.m_mazeScript,
                                  &dlg.m_promScript, &dlg.m_shopScript, &dlg.m_levelupScript})
        engine->SetTextFilter(translator);
    dlg.AddLayer(MakeTableTranslationLayer(translator->Tables()));
}

} // namespace

void InstallFeatures(CGameDlg& dlg, const Features& features)
{
    if (features.start)
        InstallSceneStart(dlg, *features.start);
    if (features.testPlay)
        InstallTestPlay(dlg);
    ShowTranslations(dlg, features.translator);
}

namespace {

// A folder the game cannot list makes every file in it look missing: a black screen or an
// empty story with nothing said. Said once, in the frame and on stderr, when the window is up.
void SayUnreadableGameFolders()
{
    static const std::pair<const char*, const char*> kFolders[] = {
        {"BMP", "no picture can be shown"},
        {"SIN", "no script can be played"},
    };
    for (const auto& [folder, effect] : kFolders) {
        const std::string why = UnreadableFolderReason(GameFiles(), folder);
        if (!why.empty())
            ShowErrorBox("The game folder's " + std::string(folder) + " folder cannot be read (" + why + "): " +
                         effect + ".");
    }
}

} // namespace

void InstallRunComforts(CGameDlg& dlg, const CommandLine& cl, const RunSettings& run, AudioDevices& devices)
{
    ComfortOptions options;
    options.settings = run.settings;
    options.settingsFile = run.file;
    options.continueGame = cl.continueGame;
    options.tickRateHz = cl.tickRate;
    options.slotLine = !run.replayable;
    options.applyAudio = [&devices](const Settings& s) {
        devices.music->SetVolume(s.musicVolume);
        devices.sounds->SetVolume(s.soundVolume);
    };
    InstallComforts(dlg, options);
    SayUnreadableGameFolders();
}

SdlWindowOptions WindowOptionsOf(const RunSettings& run)
{
    return SdlWindowOptions{run.settings.scale, run.settings.fullscreen, run.settings.smooth};
}

namespace {

int RunHeadless(const CommandLine& cl, const RunSettings& run, const Features& features)
{
    std::error_code ec;
    if (std::filesystem::is_directory(cl.inputFile, ec)) {
        std::fprintf(stderr, "corvan: %s is a folder, not an input file\n", cl.inputFile.c_str());
        return 1;
    }
    const int inputFd = ::open(cl.inputFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (inputFd < 0) {
        std::fprintf(stderr, "corvan: cannot read %s\n", cl.inputFile.c_str());
        return 2;
    }
    SignalAwareInput inputBuffer(inputFd);
    std::istream input(&inputBuffer);
    VirtualClock clock(cl.epoch.value_or(VirtualClock::kDefaultEpoch));
    HeadlessWindow window(clock);
    // The devices outlive the window object that plays through them.
    AudioDevices devices = CreateAudioDevices(AudioOptionsOf(cl), clock, true);
    CGameDlg dlg(window, clock, *devices.music, *devices.sounds, cl.tickRate);
    dlg.m_dataFileName = cl.dataFileName;
    dlg.UseManualWorker();
    InstallRunComforts(dlg, cl, run, devices);
    InstallFeatures(dlg, features);
    devices.music->SetNotifyHandler([&dlg](int code) { dlg.OnMusicNotify(code); });
    MusicDevice* music = devices.music.get();
    AudioOutMixer* audioOut = devices.audioOut.get();
    auto clockMoved = [music, audioOut, &clock]() {
        music->Poll();
        // The file follows the clock itself, so it covers the run with or without music.
        if (audioOut)
            audioOut->AdvanceTo(clock.Milliseconds());
    };
    HeadlessDriver driver(dlg, window, clock, HeadlessRun{cl.inputFile, cl.shotsDir, clockMoved});
    int status = driver.Run(input);
    ::close(inputFd);
    if (audioOut)
        audioOut->AdvanceTo(clock.Milliseconds());
    devices.music->SetNotifyHandler(nullptr);
    // An audio output asked for and not written whole fails the run, as a shot that is not
    // written does.
    const bool audioAsked = !cl.audioOut.empty() && !cl.mute;
    if (audioAsked && (!devices.audioOut || !devices.audioOut->Finish()) && status == 0)
        status = 1;
    return status;
}

} // namespace

int CGameApp::Run(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLineResult parsed = ParseCommandLine(args);
    if (!parsed.options) {
        std::fprintf(stderr, "corvan: %s (try --help)\n", parsed.error.c_str());
        return 2;
    }
    const CommandLine& cl = *parsed.options;
    if (cl.help) {
        std::fputs(CommandLineUsage(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("corvan %s\n", CORVAN_VERSION);
        return 0;
    }

    std::error_code ec;
    if (!cl.dataDir.empty() && !std::filesystem::is_directory(cl.dataDir, ec)) {
        std::fprintf(stderr, "corvan: %s is not a folder\n", cl.dataDir.c_str());
        return 2;
    }
    if (!cl.dataDir.empty()) {
        if (const std::string problem = GameFolderProblem(cl.dataDir); !problem.empty()) {
            std::fprintf(stderr, "corvan: %s\n", problem.c_str());
            return 1;
        }
    }
    std::string dataDir = cl.dataDir.empty() ? DefaultDataDir(ExecutablePath()) : cl.dataDir;
    if (dataDir.empty()) {
        std::fprintf(stderr, "corvan: no game folder here and no bundled demo found; pass --data DIR\n");
        return 2;
    }
    SetGameFolder(dataDir);
    SaveFolderChoice saves = ChooseSaveFolder(dataDir, cl.saveDir, ExecutablePath());
    // The game folder's own SAVE goes through the game's file lookup, as it always did.
    SetSaveFolder(saves.inGameFolder ? std::filesystem::path() : saves.folder);
    if (cl.verbose)
        std::fprintf(stderr, "corvan: saves go to %s\n", saves.folder.c_str());
    RemoveInterruptedSaves({kQuickSaveFile, kAutoSaveFile, ReadMarks::kFileName});
    if (!cl.fontFile.empty())
        SetTextFontFile(cl.fontFile);
    if (!cl.latinFontFile.empty())
        SetLatinTextFontFile(cl.latinFontFile);
    // The engine's own texts in one language: --lang's, else the player's locale's, else English.
    // A headless run without --lang keeps the texts as written, whatever the locale: a replay is
    // a function of its folder, its input and its epoch alone.
    if (!cl.headless || !cl.langDir.empty()) {
        const std::string language = ChooseEngineLanguage(cl.langDir, std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                                          std::getenv("LANG"));
        std::vector<std::string> problems;
        if (!LoadEngineTexts(language, EngineTextsHere(ExecutablePath()), problems))
            for (const std::string& problem : problems)
                std::fprintf(stderr, "corvan: %s\n", problem.c_str());
    }

    // Declared before the window object, so it outlives the engines that use it.
    CScriptTranslator translator;
    if (!cl.langDir.empty()) {
        const std::optional<std::filesystem::path> langFolder = FindLanguageFolder(cl.langDir, dataDir);
        if (!langFolder) {
            std::fprintf(stderr, "corvan: %s is not a folder, nor a translation in %s/lang\n", cl.langDir.c_str(),
                         dataDir.c_str());
            return 2;
        }
        std::vector<std::string> problems;
        translator.LoadFolder(langFolder->string(), problems);
        for (const std::string& problem : problems)
            std::fprintf(stderr, "corvan: %s\n", problem.c_str());
    }
    Features features;
    features.testPlay = cl.testPlay;
    features.translator = cl.langDir.empty() ? nullptr : &translator;
    if (!cl.startScene.empty()) {
        SceneStart start;
        std::string problem = PrepareSceneStart(cl.startScene, cl.startSlot, start);
        if (!problem.empty()) {
            std::fprintf(stderr, "corvan: %s\n", problem.c_str());
            return 2;
        }
        features.start = start;
    }

    const RunSettings run = SettingsForRun(cl, DefaultSettingsPath());
    if (!run.file.empty())
        RemoveWriteTemporariesOf(run.file);
    CatchTerminationSignals();
    int status;
    if (cl.headless)
        status = RunHeadless(cl, run, features);
    else
        status = cl.recordFile.empty() ? RunWindowed(cl, run, features) : RunRecorded(cl, run, dataDir, features);
    // Ended by a signal: said as the shell says it, after the same shutdown as a close.
    if (const int signal = TerminationSignal())
        return 128 + signal;
    return status;
}
