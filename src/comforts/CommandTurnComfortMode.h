#pragma once
#include <functional>
#include <memory>

#include "modes/ModeHandler.h"
#include "settings/Settings.h"

class CGameDlg;
class CommandTurnMode;
class OverlayStack;

// Stands in front of the command turn's handler while screen comforts are on. A ruler whose
// action points do not reach the next step goes home once the dungeon's words say so (the
// game keeps the ruler in the dungeon, and every further step repeats the words); the number
// window that chooses the start floor says what it asks (the game shows a bare number).
class CommandTurnComfortMode final : public ModeHandler {
public:
    // The caption goes on `overlays`; `refresh` shows the frame again once it opened or closed.
    CommandTurnComfortMode(ModeContext& context, std::unique_ptr<ModeHandler> owned, CommandTurnMode& turn,
                           std::shared_ptr<const Settings> settings, OverlayStack& overlays,
                           std::function<void()> refresh);

    bool Handle(int x, int y, int event) override;

private:
    // The click is a step or a search that the ruler's points do not cover.
    bool ClickIsTooTired() const;
    bool FloorCaptionWanted() const;
    void ShowFloorCaption();

    std::unique_ptr<ModeHandler> m_owned;
    CommandTurnMode& m_turn;
    std::shared_ptr<const Settings> m_settings;
    OverlayStack& m_overlays;
    std::function<void()> m_refresh;
    bool m_walkingHome = false;  // the tired ruler's words are showing
    bool m_captionShown = false;  // the caption closes itself once it is no longer wanted
};

// Puts a CommandTurnComfortMode in front of the window object's command turn handler.
void InstallCommandTurnComforts(CGameDlg& dlg, std::shared_ptr<const Settings> settings);
