/*
 * Opens a caption beside the party selection's list while screen comforts are on and a guest is in
 * the party, and closes it once any of these stops holding.
 */
#include "comforts/PartyGuestLayer.h"

#include "app/GameDlg.h"
#include "comforts/CaptionOverlay.h"
#include "platform/EngineTexts.h"

namespace {

// Right of the character list, level with its first row.
constexpr int kCaptionLeft = 510;
constexpr int kCaptionRight = 790;
constexpr int kCaptionBottom = 135;

} // namespace

void PartyGuestLayer::AfterDispatch()
{
    const bool wanted = m_settings->screenComforts && m_dlg.m_mode == PartySelect && m_dlg.m_guestInParty > 0;
    // Acts only when wanted and the open caption disagree, so the caption is pushed once and the
    // refresh runs only on a change.
    if (wanted == (m_caption != nullptr))
        return;
    if (wanted) {
        m_caption = static_cast<CaptionOverlay*>(m_dlg.Overlays().Push(std::make_unique<CaptionOverlay>(
            m_dlg.m_display, EngineText("The guest fights too: pick up to 3"), kCaptionLeft, kCaptionRight,
            kCaptionBottom)));
    } else {
        m_caption->Close();
        m_caption = nullptr;
    }
    m_dlg.RefreshOverlays();
}
