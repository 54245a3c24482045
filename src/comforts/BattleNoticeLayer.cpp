/*
 * Shows a notice after a battle saying what gold and experience it won or cost. AfterDispatch
 * snapshots gold and every character's experience when a battle is first seen in the mode stack or
 * current mode, then compares them with a new snapshot once the battle is gone, and pushes a
 * NoticeOverlay with the wording from NoticeText.
 */
#include "comforts/BattleNoticeLayer.h"

#include <algorithm>

#include "app/GameDlg.h"
#include "comforts/NoticeOverlay.h"
#include "platform/EngineTexts.h"

std::string BattleNoticeLayer::NoticeText(int64_t goldChange, int64_t expGained)
{
    // The notice shows the amount without a sign; the sign only selects between "Won" and "Lost".
    const std::string gold = std::to_string(goldChange < 0 ? -goldChange : goldChange);
    const std::string exp = std::to_string(expGained);
    if (goldChange > 0 && expGained > 0)
        return EngineText("Won {1} gold and {2} experience", {gold, exp});
    if (goldChange > 0)
        return EngineText("Won {1} gold", {gold});
    if (goldChange < 0)
        return EngineText("Lost {1} gold", {gold});
    if (expGained > 0)
        return EngineText("Won {1} experience", {exp});
    // No gold change and no experience gain gives an empty text, and no notice is shown.
    return "";
}

BattleNoticeLayer::Snapshot BattleNoticeLayer::Take() const
{
    Snapshot s;
    // Gold is taken from kingdomValues[0].
    s.gold = m_dlg.m_gameState.kingdomValues[0];
    for (int c = 0; c < kGameCharacters; ++c)
        s.exp[c] = m_dlg.m_gameState.characters[c].exp;
    return s;
}

bool BattleNoticeLayer::InBattle() const
{
    // The level-up scenes a victory runs are pushed over the battle: it has not ended yet.
    return std::find(m_dlg.m_modeStack.begin(), m_dlg.m_modeStack.end(), int(Battle)) != m_dlg.m_modeStack.end() ||
           m_dlg.m_mode == Battle;
}

void BattleNoticeLayer::AfterDispatch()
{
    if (!m_settings->battleNotice)
        return;
    const bool inBattle = InBattle();
    // The first dispatch inside a battle takes the "before" snapshot; later dispatches in the same
    // battle leave it alone.
    if (inBattle && !m_before) {
        m_before = Take();
        return;
    }
    if (inBattle || !m_before)
        return;
    const Snapshot after = Take();
    int64_t expGained = 0;
    // Shows the largest gain of any single character, not the sum: gains of 30 and 50 give 50.
    // Losses cannot go below 0, because the maximum starts at 0.
    for (int c = 0; c < kGameCharacters; ++c)
        expGained = std::max(expGained, int64_t(after.exp[c]) - m_before->exp[c]);
    const std::string text = NoticeText(int64_t(after.gold) - m_before->gold, expGained);
    // The snapshot is cleared whether or not a notice follows, so the next battle gets a fresh
    // "before" snapshot.
    m_before.reset();
    if (text.empty())
        return;
    m_dlg.Overlays().Push(std::make_unique<NoticeOverlay>(m_dlg.m_display, m_dlg.Clock(), text, &m_dlg.m_mode));
    m_dlg.RefreshOverlays();
}
