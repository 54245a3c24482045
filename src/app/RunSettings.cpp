/*
 * Builds one run's settings: it picks the settings file, turns the comforts off or reads the file,
 * then lets the command line's flags override what came from either.
 */
#include "app/RunSettings.h"

#include <cstdio>
#include <string>
#include <vector>

RunSettings SettingsForRun(const CommandLine& cl, const std::filesystem::path& playerFile)
{
    RunSettings run;
    if (!cl.settingsFile.empty())
        run.file = cl.settingsFile;
    else if (!cl.headless && cl.recordFile.empty())
        run.file = playerFile;
    // A headless run, or a recorded one, with no --settings has no file and is replayable. A
    // windowed run without --settings gets the player's file, so it is not.
    run.replayable = run.file.empty() && (cl.headless || !cl.recordFile.empty());
    if (run.replayable) {
        // Replays stay as they were recorded: what the layer adds to the game's own behaviour
        // is asked for with --settings.
        run.settings.confirmQuit = false;
        run.settings.battleNotice = false;
        run.settings.clickFinishesLine = false;
        run.settings.screenComforts = false;
        run.settings.hints = false;
    } else if (!run.file.empty()) {
        std::vector<std::string> messages;
        ReadSettingsFile(run.file, run.settings, messages);
        for (const std::string& m : messages)
            std::fprintf(stderr, "corvan: %s\n", m.c_str());
    }
    // A scale of 0 means --scale was not given. Fullscreen and smooth are only ever switched on
    // here, never off.
    if (cl.scale != 0)
        run.settings.scale = cl.scale;
    run.settings.fullscreen = run.settings.fullscreen || cl.fullscreen;
    run.settings.smooth = run.settings.smooth || cl.smooth;
    return run;
}
