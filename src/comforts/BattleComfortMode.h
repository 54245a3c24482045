#pragma once
#include <memory>

#include "modes/ModeHandler.h"
#include "settings/Settings.h"

class BattleMode;
class CGameDlg;

// Stands in front of the battle's handler while screen comforts are on. A successful RUN ends
// the battle once its words are read (the game lets monsters whose gauges fill first act
// before the escape); the frame of a killing blow is shown before the fall's words (the game
// tells the fall over the frame from before the blow); hit numbers fly to a point where all
// their digits fit in the frame (the monsters' squares sit so far right that the game's
// four-place numbers lose their last digits). Off, it only passes the events on.
class BattleComfortMode final : public ModeHandler {
public:
    // `owned` is the handler it replaces (kept alive here, may be null when the caller owns
    // the battle); `battle` is that handler's battle mode.
    BattleComfortMode(ModeContext& context, std::unique_ptr<ModeHandler> owned, BattleMode& battle,
                      std::shared_ptr<const Settings> settings);

    bool Handle(int x, int y, int event) override;

    // The left edge of a hit number's field that keeps its four 50-pixel places in the frame.
    static constexpr int kLastWholeHitX = 800 - 4 * 50;

private:
    bool EndAfterEscape();
    void KeepHitsInFrame();
    void ShowBlowBeforeFall();

    std::unique_ptr<ModeHandler> m_owned;
    BattleMode& m_battle;
    std::shared_ptr<const Settings> m_settings;
};

// Puts a BattleComfortMode in front of the window object's battle handler.
void InstallBattleComforts(CGameDlg& dlg, std::shared_ptr<const Settings> settings);
