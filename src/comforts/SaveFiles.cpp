/*
 * Builds the list of save files that --continue may choose from, orders the ones that exist newest
 * first, and saves or loads the running game through the window object. Callers pass
 * ContinueCandidates to SaveFilesNewestFirst and then try LoadIntoScene on each name in turn.
 * LoadIntoScene reads the file into a copy of the state first, then unwinds the mode stack to the
 * title, resets the game and installs the copy and its script line.
 */
#include "comforts/SaveFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "app/GameDlg.h"
#include "data/ConstantTables.h"
#include "data/SaveSlots.h"

std::vector<std::string> ContinueCandidates()
{
    std::vector<std::string> names;
    for (int slot = 0; slot < 3; ++slot) {
        const std::string path = SaveSlotPath(slot);
        // If the path has no backslash, find returns npos, npos + 1 wraps to 0, and the whole path
        // is kept.
        names.push_back(path.substr(path.find('\\') + 1));
    }
    names.push_back(kQuickSaveFile);
    names.push_back(kAutoSaveFile);
    return names;
}

std::vector<std::string> NewestFirst(const std::vector<SaveFileTime>& files)
{
    std::vector<SaveFileTime> sorted = files;
    // A stable sort keeps files with equal times in the order given: {a:5, b:9, c:5} becomes b, a,
    // c.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const SaveFileTime& a, const SaveFileTime& b) { return a.modified > b.modified; });
    std::vector<std::string> names;
    for (const SaveFileTime& f : sorted)
        names.push_back(f.name);
    return names;
}

std::vector<std::string> SaveFilesNewestFirst(const std::vector<std::string>& names)
{
    std::vector<SaveFileTime> found;
    for (const std::string& name : names) {
        auto path = SaveFileReadPath(name);
        std::error_code ec;
        // Files without a read path are left out, as are files whose time cannot be read (the
        // error_code overload does not throw).
        if (!path)
            continue;
        const auto time = std::filesystem::last_write_time(*path, ec);
        if (!ec)
            found.push_back({name, int64_t(time.time_since_epoch().count())});
    }
    return NewestFirst(found);
}

bool SaveRunningGame(CGameDlg& dlg, const std::string& fileName, std::string* problem)
{
    return SaveGameFile(dlg.m_gameState, fileName, dlg.m_mainScript, problem);
}

bool LoadIntoScene(CGameDlg& dlg, const std::string& fileName, std::string* problem)
{
    // The file is read into a copy, so the running state is replaced only after the read has
    // succeeded.
    GameState loaded = dlg.m_gameState;
    int32_t line = 0;
    auto path = SaveFileReadPath(fileName);
    if (!path) {
        // A missing file is reported with the system's text for ENOENT.
        if (problem)
            *problem = fileName + ": " + std::strerror(ENOENT);
        return false;
    }
    if (!LoadCheckedSaveFile(*path, loaded, &line, problem, &dlg.m_mainScript))
        return false;
    // Back to the title the game was started from, as if its load list had been used.
    while (dlg.m_mode != Title && !dlg.m_modeStack.empty()) {
        dlg.m_mode = dlg.m_modeStack.back();
        dlg.m_modeStack.pop_back();
    }
    if (dlg.m_mode != Title) {
        if (problem)
            *problem = "the game cannot go back to its title from here";
        return false;
    }
    // NewGame resets the state, the end flags and the main script first; the loaded state and line
    // are set afterwards so that the reset does not wipe them.
    NewGame(dlg.m_gameState, dlg.m_gameEnd, dlg.m_mainScript);
    dlg.m_gameState = loaded;
    dlg.m_mainScript.SetCurrentLine(line);
    dlg.m_activePanel = nullptr;
    dlg.m_inDungeon = 0;
    dlg.m_windowsHidden = 0;
    dlg.m_skip = 0;
    dlg.m_script = &dlg.m_mainScript;
    dlg.m_audio.StopMusic();
    dlg.m_continueGame = 1;
    dlg.PushMode(Scene);
    dlg.Dispatch(dlg.m_mouseX, dlg.m_mouseY, Enter);
    return true;
}
