#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "overlay/GameLayer.h"
#include "settings/Settings.h"

class CGameDlg;

// Says after a battle what it won or cost: the gold and experience of a victory and the gold a
// defeat takes are otherwise changed without a word. It compares the game state as the battle
// began with the state once the battle mode has ended; it changes nothing.
class BattleNoticeLayer final : public GameLayer {
public:
    BattleNoticeLayer(CGameDlg& dlg, std::shared_ptr<const Settings> settings)
        : m_dlg(dlg), m_settings(std::move(settings))
    {
    }

    void AfterDispatch() override;

    // The notice for a change of gold and of the largest experience gain; empty when nothing changed.
    static std::string NoticeText(int64_t goldChange, int64_t expGained);

private:
    struct Snapshot {
        int32_t gold = 0;
        int32_t exp[16] = {};
    };
    Snapshot Take() const;
    bool InBattle() const;

    CGameDlg& m_dlg;
    std::shared_ptr<const Settings> m_settings;
    std::optional<Snapshot> m_before;
};
