#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "settings/Settings.h"

class CGameDlg;

struct ComfortOptions {
    Settings settings;
    std::filesystem::path settingsFile;  // where F1's panel writes; empty: nowhere
    bool continueGame = false;           // --continue
    int tickRateHz = 60;
    // The slot line changes what the load and save lists show without a key being pressed:
    // off for replays that did not ask for the player's comforts.
    bool slotLine = true;
    // The name the history gives a speaker (a translation's); unset: the face table's.
    std::function<std::string(const std::string& name)> speakerName;
    // Applies the volumes to the run's audio devices, at start and on every change.
    std::function<void(const Settings&)> applyAudio;
};

// Registers the text history, auto and skip, the text pace, the settings panel, the saves
// beside the slots, the slot line and the quit question with the window object.
void InstallComforts(CGameDlg& dlg, const ComfortOptions& options);
