#pragma once
#include "comforts/SceneLines.h"
#include "comforts/TextHistory.h"
#include "overlay/GameLayer.h"

class CGameDlg;

// Keeps the text history across every mode of a game and opens it in a scene on the wheel up
// or PageUp. A new game or a loaded one starts it empty.
class HistoryLayer final : public GameLayer {
public:
    explicit HistoryLayer(CGameDlg& dlg, SceneLines::SpeakerNameOf speakerName = nullptr)
        : m_dlg(dlg), m_lines(std::move(speakerName))
    {
    }

    bool OnKeyDown(int key) override;
    bool OnWheel(int steps) override;
    void AfterDispatch() override;

    const TextHistory& History() const { return m_history; }
    // A game loaded from outside the title's list starts with no history either.
    void Clear() { m_history.Clear(); }

private:
    bool Open();

    CGameDlg& m_dlg;
    SceneLines m_lines;
    TextHistory m_history;
};
