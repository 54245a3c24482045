#pragma once
#include <memory>

#include "overlay/GameLayer.h"
#include "settings/Settings.h"

class CGameDlg;

// text_speed: the scene's text types one byte per worker pass at the game's own pace; another
// speed holds passes back or adds passes while a balloon is still typing. Nothing else in the
// scene runs on those passes, so only the typing changes. With click_finishes_line, a click
// while a balloon types shows its line whole instead of going on to the next one (the game's
// own click goes on at once, and a line clicked early is lost unread).
class TextPaceLayer final : public GameLayer {
public:
    TextPaceLayer(CGameDlg& dlg, std::shared_ptr<const Settings> settings, int tickRateHz)
        : m_dlg(dlg), m_settings(std::move(settings)), m_tickRateHz(tickRateHz > 0 ? tickRateHz : 60)
    {
    }

    bool BeforeTick() override;
    bool OnClick(int x, int y) override;

    // Bytes to type on this pass, carrying the remainder in `credit` (thousandths of a byte).
    static int BytesThisPass(int charactersPerSecond, int tickRateHz, int& credit);

private:
    bool Typing() const;

    CGameDlg& m_dlg;
    std::shared_ptr<const Settings> m_settings;
    int m_tickRateHz;
    int m_credit = 0;
};
