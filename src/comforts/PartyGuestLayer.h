#pragma once
#include <memory>

#include "overlay/GameLayer.h"
#include "settings/Settings.h"

class CGameDlg;
class CaptionOverlay;

// While screen comforts are on, the party selection says that the guest fights too: the game
// lists only the kingdom's characters, counts the guest among the four places, and asks to
// confirm after one pick fewer, which reads as a party full too early.
class PartyGuestLayer final : public GameLayer {
public:
    PartyGuestLayer(CGameDlg& dlg, std::shared_ptr<const Settings> settings)
        : m_dlg(dlg), m_settings(std::move(settings))
    {
    }

    void AfterDispatch() override;

private:
    CGameDlg& m_dlg;
    std::shared_ptr<const Settings> m_settings;
    CaptionOverlay* m_caption = nullptr;
};
