#include "testplay/SceneStart.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "app/GameDlg.h"
#include "app/GameMode.h"
#include "data/SaveSlots.h"
#include "data/TextEncoding.h"
#include "modes/BootMode.h"
#include "platform/FileLookup.h"
#include "platform/GameClock.h"
#include "script/ScriptReading.h"
#include "testplay/SceneRestart.h"

namespace {

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

const GameScript* ScriptNamed(const std::string& name)
{
    for (const GameScript& s : kGameScripts)
        if (Lower(name) == s.file)
            return &s;
    return nullptr;
}

// The label as the script spells it: the bytes given (in any case), or the UTF-8 of a code
// page 936 label.
std::optional<std::string> FindLabelBytes(const CScriptEngine& script, const std::string& label)
{
    if (std::optional<std::string> found = LabelAnyCase(script, label))
        return found;
    std::optional<std::string> gbk = Utf8ToGbk(label);
    if (gbk && script.FindLabel(*gbk) != 0)
        return gbk;
    return std::nullopt;
}

// A slot or a slot file with every check the title's load list makes; the main script moves
// to the saved line.
bool LoadStartState(const SceneStart& start, GameState& state, CScriptEngine& mainScript, std::string* problem = nullptr)
{
    if (start.slot >= 0)
        return LoadGame(state, start.slot, mainScript, problem);
    int32_t line = 0;
    if (!LoadCheckedSaveFile(start.slotFile, state, &line, problem, &mainScript))
        return false;
    mainScript.SetCurrentLine(line);
    return true;
}

// Stands in front of the title: the boot's Enter starts the scene, every other call is the
// title's own.
class SceneStartMode final : public ModeHandler {
public:
    SceneStartMode(ModeContext& context, std::unique_ptr<ModeHandler> title, SceneStart start)
        : ModeHandler(context), m_title(std::move(title)), m_start(std::move(start))
    {
    }

    bool Handle(int x, int y, int event) override
    {
        if (m_started || event != Enter)
            return m_title->Handle(x, y, event);
        m_started = true;
        ModeContext& c = m_ctx;
        // The title reseeds on every call; the scene starts from the same seed it would.
        c.Random().Seed(static_cast<uint32_t>(c.Clock().Seconds()));
        NewGame(c.m_gameState, c.m_gameEnd, c.m_mainScript);
        c.m_continueGame = 0;
        if (m_start.slot >= 0 || !m_start.slotFile.empty()) {
            // Checked before the window opened; a slot that went away since starts a new game.
            if (LoadStartState(m_start, c.m_gameState, c.m_mainScript))
                c.m_continueGame = 1;
        }
        CScriptEngine& engine = c.*ScriptNamed(m_start.script)->engine;
        engine.JumpToLabel(m_start.label);
        c.m_script = &engine;
        c.m_activePanel = nullptr;
        c.PushMode(Scene);
        c.SetNextEvent(Enter);
        return true;
    }

private:
    std::unique_ptr<ModeHandler> m_title;
    SceneStart m_start;
    bool m_started = false;
};

} // namespace

std::string PrepareSceneStart(const std::string& scriptAndLabel, const std::string& slot, SceneStart& start)
{
    const size_t colon = scriptAndLabel.find(':');
    const std::string name = scriptAndLabel.substr(0, colon);
    const GameScript* script = ScriptNamed(name);
    if (!script)
        return "--start: " + name + " is not one of the game's scripts (main.sin, staff.sin, battle.sin, maze.sin, "
                                    "prom.sin, shop.sin, levelup.sin)";
    const std::string path = ResolveGameFile(std::string("SIN\\") + script->file);
    CScriptEngine engine;
    if (path.empty() || engine.Load(path) < 0)
        return "--start: the game folder has no SIN/" + std::string(script->file);
    const std::string label = colon == std::string::npos ? "" : scriptAndLabel.substr(colon + 1);
    std::optional<std::string> bytes = FindLabelBytes(engine, label);
    if (!bytes)
        return "--start: " + std::string(script->file) + " has no label " + label +
               GbkToUtf8(MissingLabelHint(engine, Utf8ToGbk(label).value_or(label)));

    SceneStart prepared{script->file, *bytes, -1, {}};
    if (slot == "0" || slot == "1" || slot == "2")
        prepared.slot = slot[0] - '0';
    else if (!slot.empty())
        prepared.slotFile = slot;
    if (!slot.empty()) {
        // The checks of the title's load list, the resume line against the folder's main script.
        CScriptEngine mainScript;
        const std::string mainPath = ResolveGameFile("SIN\\main.sin");
        if (!mainPath.empty())
            mainScript.Load(mainPath);
        GameState state;
        std::string problem;
        if (!LoadStartState(prepared, state, mainScript, &problem)) {
            if (prepared.slot < 0) {
                // The reason names the file as given; the line names it once.
                if (problem.starts_with(slot + ": "))
                    problem.erase(0, slot.size() + 2);
                return "--slot: " + slot + " is not a save slot" + (problem.empty() ? "" : ": " + problem);
            }
            return "--slot: save slot " + slot + (problem.empty() ? " holds no game" : " was not loaded: " + problem);
        }
    }
    start = prepared;
    return "";
}

void InstallSceneStart(CGameDlg& dlg, const SceneStart& start)
{
    auto title = dlg.ReplaceModeHandler(Title, nullptr);
    dlg.ReplaceModeHandler(Title, std::make_unique<SceneStartMode>(dlg, std::move(title), start));
}
