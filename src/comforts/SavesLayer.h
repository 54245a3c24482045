#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "overlay/GameLayer.h"

class CGameDlg;

// The saves beside the game's slots: the autosave at the start of each week's command turn, F5
// (quick save) where the command turn's SAVE could save, F9 (quick load, after a question) at
// the title or in the command turn, and --continue from the newest save once the title is up.
// F5 and F9 answer with a notice on screen whether or not they could act. The quick save and the
// autosave resume the command turn at the ruler they were written in (their turn files).
class SavesLayer final : public GameLayer {
public:
    // onLoaded: told after a game was loaded here (the history empties).
    SavesLayer(CGameDlg& dlg, bool continueAtTitle, std::function<void()> onLoaded)
        : m_dlg(dlg), m_continue(continueAtTitle), m_onLoaded(std::move(onLoaded))
    {
    }

    bool OnKeyDown(int key) override;
    void AfterDispatch() override;

private:
    bool CanQuickSave() const;
    void QuickSave();
    void AskQuickLoad();
    void Load(const char* fileName);
    void Autosave();
    void Continue();
    void SaveTurn(const char* fileName);
    void ResumeTurn(const std::string& fileName);
    // Says on screen what a key did (the player otherwise sees nothing happen).
    void Notify(const std::string& text);

    CGameDlg& m_dlg;
    bool m_continue;
    std::function<void()> m_onLoaded;
    std::optional<int32_t> m_autosavedWeek;
};
