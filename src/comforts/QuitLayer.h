#pragma once
#include <memory>

#include "overlay/GameLayer.h"
#include "settings/Settings.h"

class CGameDlg;

// Esc or the window's close outside the title asks before the game ends, so a week is not lost
// to a stray key (unless confirm_quit = no). At the title Esc quits at once, as it always did.
class QuitLayer final : public GameLayer {
public:
    QuitLayer(CGameDlg& dlg, std::shared_ptr<const Settings> settings) : m_dlg(dlg), m_settings(std::move(settings)) {}

    bool OnQuitRequest(bool fromWindowClose) override;

private:
    CGameDlg& m_dlg;
    std::shared_ptr<const Settings> m_settings;
    bool m_asking = false;
};
