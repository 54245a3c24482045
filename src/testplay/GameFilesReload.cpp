#include "testplay/GameFilesReload.h"

#include <cstdio>

#include "app/GameDlg.h"
#include "app/GameMode.h"
#include "data/DataTables.h"
#include "data/ScriptSources.h"
#include "modes/BootMode.h"
#include "platform/FileLookup.h"
#include "testplay/SceneRestart.h"
#include "data/TextEncoding.h"
#include "platform/EngineTexts.h"

namespace {

int ReloadScripts(CGameDlg& dlg)
{
    int read = 0;
    for (const GameScript& s : kGameScripts) {
        CScriptEngine& engine = dlg.*s.engine;
        const int line = engine.GetCurrentLine();
        // A script that went away keeps what was read before.
        if (engine.Load(ResolveGameFile(std::string("SIN\\") + s.file)) < 0)
            continue;
        engine.SetCurrentLine(line);
        ++read;
    }
    return read;
}

// The next battle's monsters are rows of the monster table: they follow their rows into the
// table read anew (or are gone with them).
void ReloadTables(CGameDlg& dlg)
{
    int rows[4];
    for (int i = 0; i < 4; ++i) {
        CharacterRecord* m = dlg.m_enemies[i];
        const bool inTable = m && m >= g_monsters.data() && m < g_monsters.data() + g_monsters.size();
        rows[i] = inTable ? int(m - g_monsters.data()) : -1;
    }
    LoadDataTables();
    for (int i = 0; i < 4; ++i)
        if (rows[i] >= 0)
            dlg.m_enemies[i] = MonsterRow(rows[i]);
}

// A game whose scripts were converted from UTF-8 sources is converted again first; a refused
// line keeps the scripts as they were, and the reply names it.
std::string ConvertSources()
{
    const auto sin = GameFiles().Resolve("SIN");
    const auto source = ScriptSourceOf(sin ? *sin : GameFiles().Root() / "SIN");
    if (!source)
        return "";
    std::vector<std::string> problems;
    if (ConvertScriptFolder(*source, sin ? *sin : GameFiles().Root() / "SIN", problems))
        return "";
    for (const std::string& p : problems)
        std::fprintf(stderr, "corvan: %s\n", p.c_str());
    return problems.empty() ? std::string("?") : problems.front();
}

} // namespace

std::string ReloadGameFiles(CGameDlg& dlg)
{
    const std::string refused = ConvertSources();
    if (!refused.empty())
        return EngineText("The sources were not converted: {1}", {refused});
    GameFiles().Invalidate();
    const bool scene = SceneRunning(dlg);
    const std::string label = scene ? RunningLabel(*dlg.m_script) : std::string();
    const int scripts = ReloadScripts(dlg);
    // A battle holds rows of the tables it started with; they are read again after it.
    const bool tables = dlg.m_mode != Battle;
    if (tables)
        ReloadTables(dlg);
    LoadBootPictures(dlg);

    const std::string said = tables ? EngineText("Reloaded {1} scripts, the tables and the pictures", {std::to_string(scripts)})
                                    : EngineText("Reloaded {1} scripts and the pictures", {std::to_string(scripts)});
    if (!scene)
        return said + EngineText("; no scene is running to start again.");
    RestartScene(dlg, label);
    return said + EngineText("; the scene starts again at {1}.",
                             {label.empty() ? EngineText("its first line") : GbkToUtf8(label)});
}
