#pragma once
// The pieces of a run that the program's entry shares between its platforms: the desktop's
// window loop (WindowedRun.cpp) and the browser's frame callback (WebMain.cpp) set up the same
// game with them.
#include <filesystem>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/RunSettings.h"
#include "audio/AudioDevices.h"
#include "platform/sdl/SdlWindow.h"
#include "testplay/SceneStart.h"

class CGameDlg;
class CScriptTranslator;

inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 625;

// What the command line adds to the game beside its rules.
struct Features {
    std::optional<SceneStart> start;
    bool testPlay = false;
    CScriptTranslator* translator = nullptr;  // --lang, when given
};

AudioOptions AudioOptionsOf(const CommandLine& cl);
SdlWindowOptions WindowOptionsOf(const RunSettings& run);
void InstallFeatures(CGameDlg& dlg, const Features& features);
// The comforts of a run, their volumes going to this run's devices.
void InstallRunComforts(CGameDlg& dlg, const CommandLine& cl, const RunSettings& run, AudioDevices& devices);

// Defined once per platform.
// The player's run in a window; its result is the program's.
int RunWindowed(const CommandLine& cl, const RunSettings& run, const Features& features);
// --record: the player's run written to an input file.
int RunRecorded(const CommandLine& cl, const RunSettings& run, const std::string& dataDir, const Features& features);
// Where the engine's own texts are; `exePath` is the program's file, "" when unknown.
std::filesystem::path EngineTextsHere(const std::string& exePath);
