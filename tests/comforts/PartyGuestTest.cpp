#include <gtest/gtest.h>

#include "ComfortGame.h"
#include "comforts/CaptionOverlay.h"
#include "comforts/PartyGuestLayer.h"

using namespace comforttest;

namespace {

std::string Caption(CGameDlg& dlg)
{
    const auto* caption = dynamic_cast<const CaptionOverlay*>(dlg.Overlays().Top());
    return caption && caption->IsOpen() ? caption->Text() : "";
}

} // namespace

TEST(PartyGuest, ThePartySelectionSaysTheGuestFightsTooWhileTheGuestIsAlongAndOnlyWhenOn)
{
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        TestGameFolder folder("partyguest");
        ComfortGame game(folder, "#%%\nA line\n");
        auto settings = std::make_shared<Settings>();
        settings->screenComforts = on;
        PartyGuestLayer& layer = game.Add<PartyGuestLayer>(settings);
        game.NewGame();
        CGameDlg& dlg = *game.dlg;
        dlg.m_guestInParty = 1;
        layer.AfterDispatch();
        EXPECT_EQ(Caption(dlg), "") << "not outside the party selection";

        dlg.PushMode(PartySelect);
        layer.AfterDispatch();
        EXPECT_EQ(Caption(dlg), on ? "The guest fights too: pick up to 3" : "");
        dlg.PushMode(Scene);  // the confirmation's words over the selection
        layer.AfterDispatch();
        EXPECT_EQ(Caption(dlg), "");
        dlg.m_mode = dlg.m_modeStack.back();
        dlg.m_modeStack.pop_back();
        layer.AfterDispatch();
        EXPECT_EQ(Caption(dlg), on ? "The guest fights too: pick up to 3" : "");
        dlg.m_guestInParty = 0;  // the party set off with the guest
        layer.AfterDispatch();
        EXPECT_EQ(Caption(dlg), "");
    }
}
