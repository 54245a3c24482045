#include "comforts/BattleComfortMode.h"

#include <algorithm>

#include "app/GameDlg.h"
#include "app/GameMode.h"
#include "modes/BattleMode.h"
#include "modes/ModeContext.h"

BattleComfortMode::BattleComfortMode(ModeContext& context, std::unique_ptr<ModeHandler> owned, BattleMode& battle,
                                     std::shared_ptr<const Settings> settings)
    : ModeHandler(context), m_owned(std::move(owned)), m_battle(battle), m_settings(std::move(settings))
{
}

bool BattleComfortMode::Handle(int x, int y, int event)
{
    if (!m_settings->screenComforts)
        return m_battle.Handle(x, y, event);
    // The RUN's words have been read: nothing is left to show, so nobody acts any more.
    if (event == Resume && m_battle.escaped && !m_battle.battleOver)
        return EndAfterEscape();

    const BattleSides before = m_battle.m_sides;
    const bool left = m_battle.Handle(x, y, event);
    KeepHitsInFrame();
    bool fell = false;
    for (int k = 0; k < kBattleSlots; ++k)
        fell = fell || (m_battle.m_sides.allyDead[k] && !before.allyDead[k]) ||
               (m_battle.m_sides.enemyDead[k] && !before.enemyDead[k]);
    if (left && fell)
        ShowBlowBeforeFall();
    return left;
}

bool BattleComfortMode::EndAfterEscape()
{
    m_ctx.m_script = m_battle.savedScript;
    m_ctx.SetNextEvent(Resume);
    return true;
}

void BattleComfortMode::KeepHitsInFrame()
{
    HitList& hits = m_battle.m_hitList;
    for (int i = 0; i < std::min(hits.count, kMaxHits); ++i) {
        hits.from[i].x = std::min(hits.from[i].x, kLastWholeHitX);
        hits.to[i].x = std::min(hits.to[i].x, kLastWholeHitX);
    }
}

void BattleComfortMode::ShowBlowBeforeFall()
{
    // The fall's scene draws over whatever the battle last presented: present the blow landed,
    // the fallen gone, and no number left hanging where it arrived. A number still to fly
    // (hits one after another) is drawn once its flight starts.
    HitList& hits = m_battle.m_hitList;
    const uint8_t done = hits.done;
    hits.done = 1;
    m_battle.Redraw();
    hits.done = done;
}

void InstallBattleComforts(CGameDlg& dlg, std::shared_ptr<const Settings> settings)
{
    std::unique_ptr<ModeHandler> battle = dlg.ReplaceModeHandler(Battle, nullptr);
    auto* mode = dynamic_cast<BattleMode*>(battle.get());
    if (!mode) {
        // Someone else stands in front of the battle already: leave it as it was.
        dlg.ReplaceModeHandler(Battle, std::move(battle));
        return;
    }
    dlg.ReplaceModeHandler(Battle, std::make_unique<BattleComfortMode>(dlg, std::move(battle), *mode, std::move(settings)));
}
