#pragma once
#include <filesystem>

#include "app/CommandLine.h"
#include "settings/Settings.h"

// The settings one run plays with, and the file F1's panel writes back.
struct RunSettings {
    Settings settings;
    std::filesystem::path file;
    // A headless or recorded run without --settings: it plays exactly as the game alone would,
    // unless its input presses a comfort's key.
    bool replayable = false;
};

// A windowed run reads --settings FILE or the player's settings.ini; a headless run (and a
// recorded one, which a headless run replays) reads only --settings FILE, so a replay plays the
// same on every machine. Without a file it does not ask before quitting, as it never did. The
// file's problems are said on stderr, one line each. The command line's --scale,
// --fullscreen and --smooth win over the file.
RunSettings SettingsForRun(const CommandLine& cl, const std::filesystem::path& playerFile);
