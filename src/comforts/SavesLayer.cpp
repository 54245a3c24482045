#include "comforts/SavesLayer.h"

#include <cstdio>
#include <memory>

#include "app/GameDlg.h"
#include "comforts/Ask.h"
#include "comforts/NoticeOverlay.h"
#include "comforts/SaveFiles.h"
#include "data/SaveSlots.h"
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
    m_dlg.Overlays().Push(std::make_unique<NoticeOverlay>(m_dlg.m_display, m_dlg.Clock(), text));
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
    if (SaveRunningGame(m_dlg, kQuickSaveFile)) {
        Notify(EngineText("Quick save written"));
        return;
    }
    std::fprintf(stderr, "corvan: the quick save could not be written\n");
    Notify(EngineText("The quick save could not be written"));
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
    if (!LoadIntoScene(m_dlg, fileName)) {
        std::fprintf(stderr, "corvan: %s could not be loaded\n", fileName);
        return;
    }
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
    if (!SaveRunningGame(m_dlg, kAutoSaveFile))
        std::fprintf(stderr, "corvan: the autosave could not be written\n");
}

void SavesLayer::Continue()
{
    m_continue = false;
    const auto newest = NewestSaveFile(ContinueCandidates());
    if (!newest) {
        std::fprintf(stderr, "corvan: no save to continue from; the title stays\n");
        return;
    }
    Load(newest->c_str());
}

void SavesLayer::AfterDispatch()
{
    if (m_continue && m_dlg.m_mode == Title)
        Continue();
    Autosave();
}
