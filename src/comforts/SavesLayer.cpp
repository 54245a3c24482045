#include "comforts/SavesLayer.h"

#include <cstdio>
#include <memory>

#include "app/GameDlg.h"
#include "comforts/Ask.h"
#include "comforts/NoticeOverlay.h"
#include "comforts/SaveFiles.h"
#include "comforts/TurnState.h"
#include "data/SaveSlots.h"
#include "platform/MessageBox.h"
#include "platform/EngineTexts.h"

bool SavesLayer::OnKeyDown(int key)
{
    if (key == WindowMessages::kKeyF5 && CanQuickSave()) {
        QuickSave();
        return true;
    }
    if (key == WindowMessages::kKeyF9 && (m_dlg.m_mode == Title || CanQuickSave())) {
        AskQuickLoad();
        return true;
    }
    // Elsewhere the keys stay the game's (it ignores them), but the player learns where they work.
    if (key == WindowMessages::kKeyF5)
        Notify(EngineText("F5 saves in the castle's command turn"));
    else if (key == WindowMessages::kKeyF9)
        Notify(EngineText("F9 loads at the title or in the command turn"));
    return false;
}

void SavesLayer::Notify(const std::string& text)
{
    m_dlg.Overlays().Push(std::make_unique<NoticeOverlay>(m_dlg.m_display, m_dlg.Clock(), text, &m_dlg.m_mode));
    m_dlg.RefreshOverlays();
}

// Where the menu's SAVE is offered: the castle's command turn, not the dungeon or a number
// window.
bool SavesLayer::CanQuickSave() const
{
    return m_dlg.m_mode == CommandTurn && !m_dlg.m_inDungeon && m_dlg.m_activePanel != &m_dlg.m_numberPanel;
}

void SavesLayer::QuickSave()
{
    const bool existed = SaveFileReadPath(kQuickSaveFile).has_value();
    std::string problem;
    if (SaveRunningGame(m_dlg, kQuickSaveFile, &problem)) {
        SaveTurn(kQuickSaveFile);
        Notify(EngineText("Quick save written"));
        return;
    }
    ShowErrorBox(EngineText("The quick save could not be written.") + "\n" + problem + "\n" +
                 (existed ? EngineText("The previous quick save is kept.") : EngineText("Nothing was saved.")));
}

void SavesLayer::AskQuickLoad()
{
    if (!SaveFileReadPath(kQuickSaveFile)) {
        std::fprintf(stderr, "corvan: there is no quick save yet (F5 in the command turn)\n");
        Notify(EngineText("No quick save yet (F5 in the command turn)"));
        return;
    }
    Ask(m_dlg, EngineText("Load the quick save?"), [this](bool yes) {
        if (yes)
            Load(kQuickSaveFile);
    });
}

void SavesLayer::Load(const char* fileName)
{
    std::string problem;
    if (!LoadIntoScene(m_dlg, fileName, &problem)) {
        ShowErrorBox(EngineText("{1} could not be loaded.", {fileName}) + "\n" +
                     (problem.empty() ? EngineText("The file is gone.") : problem) + "\n" +
                     EngineText("The game goes on as it was."));
        return;
    }
    ResumeTurn(fileName);
    m_autosavedWeek.reset();
    if (m_onLoaded)
        m_onLoaded();
}

void SavesLayer::Autosave()
{
    if (m_dlg.m_mode == Title) {
        m_autosavedWeek.reset();
        return;
    }
    // The turn's first pass: later returns from a ruler's scene are the same week.
    if (m_dlg.m_mode != CommandTurn || m_autosavedWeek == m_dlg.m_gameState.week)
        return;
    m_autosavedWeek = m_dlg.m_gameState.week;
    const bool existed = SaveFileReadPath(kAutoSaveFile).has_value();
    std::string problem;
    if (!SaveRunningGame(m_dlg, kAutoSaveFile, &problem)) {
        ShowErrorBox(EngineText("The autosave could not be written.") + "\n" + problem + "\n" +
                     (existed ? EngineText("The previous autosave is kept.") : EngineText("There is no autosave yet.")));
        return;
    }
    SaveTurn(kAutoSaveFile);
}

// Without its turn file a save still loads, at the first ruler as a slot does: a failure here is
// only said on stderr.
void SavesLayer::SaveTurn(const char* fileName)
{
    std::string problem;
    if (!WriteTurnState(fileName, TurnState{m_dlg.m_ruler, m_dlg.m_castleBattle}, m_dlg.m_gameState, &problem))
        std::fprintf(stderr, "corvan: %s; a load of %s starts the turn at the first ruler\n", problem.c_str(),
                     fileName);
}

// A load restarts the command turn at the first ruler, with the week's recovery already behind
// it. The rulers who had acted are passed by the mode's own step to the next ruler, so nothing
// of theirs is applied again.
void SavesLayer::ResumeTurn(const std::string& fileName)
{
    if (m_dlg.m_mode != CommandTurn || m_dlg.m_ruler != 0)
        return;
    const auto turn = ReadTurnState(fileName, m_dlg.m_gameState);
    if (!turn)
        return;
    m_dlg.m_castleBattle = turn->castleBattle;
    if (turn->ruler == 0)
        return;
    m_dlg.m_ruler = turn->ruler - 1;
    m_dlg.m_actionDone = 1;
    m_dlg.Dispatch(m_dlg.m_mouseX, m_dlg.m_mouseY, Tick);
}

void SavesLayer::Continue()
{
    m_continue = false;
    // The newest save that loads; each one passed over is named with the reason.
    for (const std::string& name : SaveFilesNewestFirst(ContinueCandidates())) {
        std::string problem;
        if (LoadIntoScene(m_dlg, name, &problem)) {
            ResumeTurn(name);
            m_autosavedWeek.reset();
            if (m_onLoaded)
                m_onLoaded();
            return;
        }
        std::fprintf(stderr, "corvan: --continue skips %s\n", (problem.empty() ? name : problem).c_str());
    }
    std::fprintf(stderr, "corvan: no save to continue from; the title stays\n");
}

void SavesLayer::AfterDispatch()
{
    if (m_continue && m_dlg.m_mode == Title)
        Continue();
    Autosave();
}
