/*
 * Tests PartyGuestLayer's caption and how CaptionOverlay lays out its box. The layer is driven by
 * hand with AfterDispatch after each change. The caption stands only while PartySelect is the
 * current mode, the guest is along and the screen-comforts setting is on, and it comes back when a
 * Scene over the selection is popped. The layout test draws captions asked for at the middle and
 * at either screen edge and checks that the box keeps its full width on the screen and that its
 * line is centred.
 */
#include <gtest/gtest.h>

#include <SDL_surface.h>

#include <cstdlib>

#include "ComfortGame.h"
#include "comforts/CaptionOverlay.h"
#include "comforts/PartyGuestLayer.h"
#include "gfx/GfxTestSupport.h"

using namespace comforttest;

namespace {

// Reads the caption only if the top overlay is an open CaptionOverlay. Any other top overlay, a
// closed caption or no overlay all read as empty, so the checks can treat them alike.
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
        // With the guest along but no party selection, nothing may show.
        layer.AfterDispatch();
        EXPECT_EQ(Caption(dlg), "") << "not outside the party selection";

        dlg.PushMode(PartySelect);
        layer.AfterDispatch();
        EXPECT_EQ(Caption(dlg), on ? "The guest fights too: pick up to 3" : "");
        // A Scene pushed over the selection hides the caption, and popping it back must restore
        // the caption.
        dlg.PushMode(Scene);  // the confirmation's words over the selection
        layer.AfterDispatch();
        EXPECT_EQ(Caption(dlg), "");
        dlg.m_mode = dlg.m_modeStack.back();
        dlg.m_modeStack.pop_back();
        layer.AfterDispatch();
        EXPECT_EQ(Caption(dlg), on ? "The guest fights too: pick up to 3" : "");
        // Clearing m_guestInParty alone, still in PartySelect, must remove the caption.
        dlg.m_guestInParty = 0;  // the party set off with the guest
        layer.AfterDispatch();
        EXPECT_EQ(Caption(dlg), "");
    }
}

// A caption's box, drawn in whole frame tiles, stays whole on the screen at either edge, and its
// line stands in the middle of the box as drawn.
TEST(PartyGuest, ACaptionStaysWholeOnTheScreenWithItsLineCentred)
{
    // A background color unlike anything the caption draws lets the box be found by comparing
    // every pixel with it.
    constexpr uint32_t kScreen = 0x123456;
    struct Drawn {
        int left = 800, right = -1;     // the box with its frame, along its middle row
        int inkLeft = 800, inkRight = -1;  // the line's text
    };
    // Finds the box's left and right along row 125. It then counts as ink any non-white pixel in
    // rows 115 to 134, starting 20 pixels in from each side so the frame tiles are left out.
    const auto draw = [](int left, int right) {
        CDisplay display;
        CaptionOverlay caption(display, "The guest fights too: pick up to 3", left, right, 135);
        SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 800, 625, 32, SDL_PIXELFORMAT_XRGB8888);
        SDL_FillRect(frame, nullptr, kScreen);
        caption.Draw(frame);
        Drawn d;
        for (int x = 0; x < 800; ++x)
            if (PixelAt(frame, x, 125) != kScreen) {
                d.left = std::min(d.left, x);
                d.right = std::max(d.right, x);
            }
        for (int y = 115; y < 135; ++y)
            for (int x = d.left + 20; x <= d.right - 20; ++x)
                if (PixelAt(frame, x, y) != 0xFFFFFF) {
                    d.inkLeft = std::min(d.inkLeft, x);
                    d.inkRight = std::max(d.inkRight, x);
                }
        SDL_FreeSurface(frame);
        return d;
    };
    const Drawn middle = draw(300, 500);
    ASSERT_LT(middle.inkLeft, middle.inkRight) << "the line is drawn";
    const struct {
        const char* name;
        int left, right;
    } cases[] = {{"middle", 300, 500}, {"right edge", 510, 790}, {"left edge", 0, 60}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const Drawn d = draw(k.left, k.right);
        EXPECT_GE(d.left, 0);
        EXPECT_EQ(d.right - d.left, middle.right - middle.left) << "nothing of the box is cut off";
        // Compares doubled midpoints to avoid halving. A difference of at most 3 means the centres
        // lie within one and a half pixels.
        EXPECT_LE(std::abs((d.inkLeft + d.inkRight) - (d.left + d.right)), 3) << "the line in the box's middle";
    }
}
