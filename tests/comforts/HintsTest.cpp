#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ComfortGame.h"
#include "comforts/HintsLayer.h"
#include "comforts/NoticeOverlay.h"
#include "gfx/PanelCells.h"
#include "gfx/TextDrawing.h"
#include "modes/TitleMode.h"

using namespace comforttest;

namespace {

const std::string kWeekStory = "#%%\nBefore the week\n#COMSTART\nAfter the week\n";

// Points at item `item` (from 1) of the shown command list and clicks it.
void ClickCommand(ComfortGame& game, int item)
{
    const CListPanel* menu = game.dlg->m_activePanel;
    ASSERT_NE(menu, nullptr);
    const PanelCell cell = CommandMenuCell(item - 1);
    const int x = menu->x + cell.x + 5;
    const int y = menu->y + cell.y + 5;
    game.dlg->OnMouseMove(x, y);
    game.dlg->OnLButtonDown(x, y);
}

// A game in its command turn at ruler `ruler`, with the hints layer set as `hints` says.
struct HintedTurn {
    TestGameFolder folder;
    ComfortGame game;
    std::shared_ptr<Settings> settings = std::make_shared<Settings>();

    HintedTurn(const std::string& tag, bool hints, int ruler) : folder(tag), game(folder, kWeekStory)
    {
        settings->hints = hints;
        game.Add<HintsLayer>(settings);
        game.NewGame();
        game.dlg->OnLButtonDown(5, 5);
        for (int r = 0; r < ruler; ++r) {
            game.dlg->m_actionDone = 1;
            game.Ticks(1);
        }
    }
};

// The smallest rectangle holding every pixel in which two frames of 800 x 625 differ.
Rect Differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    Rect r{800, 625, 0, 0};
    for (int y = 0; y < 625; ++y)
        for (int x = 0; x < 800; ++x)
            if ((a[size_t(y * 800 + x)] & 0xFFFFFF) != (b[size_t(y * 800 + x)] & 0xFFFFFF))
                r = Rect{std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1), std::max(r.bottom, y + 1)};
    return r;
}

size_t PixelsOf(const std::vector<uint32_t>& frame, uint32_t rgb)
{
    return size_t(std::count_if(frame.begin(), frame.end(), [rgb](uint32_t p) { return (p & 0xFFFFFF) == rgb; }));
}

} // namespace

// The first page of the building list is left only with a right click: a hint says so while it
// is open, and the right click gives the ruler's frame back exactly. Without the setting the
// frames are the game's own.
TEST(Hints, ALineWhereOnlyARightClickLeadsBack)
{
    std::vector<uint32_t> hinted;
    std::vector<uint32_t> plain;
    for (bool hints : {true, false}) {
        SCOPED_TRACE(hints);
        HintedTurn turn(hints ? "hinton" : "hintoff", hints, 2);
        ComfortGame& game = turn.game;
        ASSERT_EQ(game.dlg->m_ruler, 2);
        game.dlg->OnMouseMove(5, 5);
        game.Ticks(1);
        const std::vector<uint32_t> rulerFrame = game.Frame();
        EXPECT_EQ(HintsLayer::HintFor(*game.dlg), "");

        ClickCommand(game, 4);  // KENSETU: the building list's first page
        ASSERT_EQ(game.dlg->m_activePanel, &game.dlg->m_commandMenus[11]);
        game.dlg->OnMouseMove(5, 5);
        game.Ticks(1);
        EXPECT_EQ(HintsLayer::HintFor(*game.dlg), "Right click: back");
        EXPECT_EQ(game.dlg->Overlays().Draws(), hints);
        (hints ? hinted : plain) = game.Frame();

        game.dlg->OnRButtonDown(5, 5);
        game.Ticks(1);
        EXPECT_EQ(game.dlg->m_activePanel, &game.dlg->m_commandMenus[2]);
        EXPECT_FALSE(game.dlg->Overlays().Draws());
        EXPECT_EQ(game.Frame(), rulerFrame) << "the frame as it was";
    }
    ASSERT_NE(hinted, plain) << "the hint is drawn";
    const Rect box = Differences(hinted, plain);
    EXPECT_LE(std::abs(box.left + box.right - 800), 1) << "the box, frame and all, in the middle";
    EXPECT_LE(box.bottom, 625);
}

// The status window reaches down to the foot of the screen: the hint stands beside it, under
// the troop board, and covers none of its values.
TEST(Hints, TheStatusScreenNamesTheWeaponAndTheWayBackBesideItsWindow)
{
    std::vector<uint32_t> frames[2];
    Rect column;
    for (bool hints : {true, false}) {
        SCOPED_TRACE(hints);
        HintedTurn turn(hints ? "hintstatus" : "hintstatusoff", hints, 0);
        CGameDlg& dlg = *turn.game.dlg;
        ClickCommand(turn.game, 7);  // STATUS
        ASSERT_EQ(dlg.m_mode, Status);
        EXPECT_EQ(HintsLayer::HintFor(dlg), "Right click: back");
        dlg.m_activePanel = &dlg.m_statusWindow;
        EXPECT_EQ(HintsLayer::HintFor(dlg), "Click the weapon to change it. Right click: back");
        turn.game.Ticks(1);
        frames[hints] = turn.game.Frame();
        column = Rect{0, dlg.m_troopBoard.y + dlg.m_troopBoard.height, dlg.m_statusWindow.x, 625};
    }
    ASSERT_NE(frames[1], frames[0]) << "the hint is drawn";
    const Rect box = Differences(frames[1], frames[0]);
    EXPECT_GE(box.left, column.left);
    EXPECT_GE(box.top, column.top);
    EXPECT_LE(box.right, column.right);
    EXPECT_LE(box.bottom, column.bottom);
}

// The title's buttons light under the pointer and the frame is the game's again once the
// pointer leaves them; the outline is the layer's, never the game's back buffer.
TEST(Hints, ButtonsLightUnderThePointer)
{
    TestGameFolder folder("hover");
    ComfortGame game(folder, kWeekStory);
    auto settings = std::make_shared<Settings>();
    game.Add<HintsLayer>(settings);
    game.StartAtTitle();
    game.dlg->OnMouseMove(5, 5);
    game.Ticks(1);
    const std::vector<uint32_t> plain = game.Frame();
    constexpr uint32_t kAmber = 0xFFC840;  // the outline, as the frame holds it

    const Rect load = TitleButtonRect(2);
    game.dlg->OnMouseMove(load.left + 10, load.top + 10);
    game.Ticks(1);
    EXPECT_EQ(HintsLayer::HoverTarget(*game.dlg), load);
    const size_t lit = PixelsOf(game.Frame(), kAmber);
    EXPECT_EQ(lit, size_t(2 * (load.Width() + 4) * 2 + 2 * load.Height() * 2)) << "an outline around the button";

    game.dlg->OnMouseMove(5, 5);
    game.Ticks(1);
    EXPECT_EQ(game.Frame(), plain);

    // The slot list's buttons light the same way.
    game.dlg->OnLButtonDown(load.left + 10, load.top + 10);
    const CListPanel& list = game.dlg->m_commandMenus[8];
    ASSERT_EQ(game.dlg->m_activePanel, &list);
    const PanelCell slot = CommandMenuCell(1);
    game.dlg->OnMouseMove(list.x + slot.x + 5, list.y + slot.y + 5);
    game.Ticks(1);
    EXPECT_EQ(HintsLayer::HoverTarget(*game.dlg),
              (Rect{list.x + slot.x, list.y + slot.y, list.x + slot.x + slot.width, list.y + slot.y + slot.height}));

    settings->hints = false;
    game.Ticks(1);
    EXPECT_EQ(PixelsOf(game.Frame(), kAmber), 0u) << "off with the setting";
}

TEST(Hints, SavingToASlotSaysSo)
{
    HintedTurn turn("hintsave", true, 0);
    ComfortGame& game = turn.game;
    std::vector<std::string> drawn;
    SetDrawnTextObserver([&drawn](const std::string& text) { drawn.push_back(text); });
    ClickCommand(game, 9);  // HOZON
    ASSERT_EQ(game.dlg->m_activePanel, &game.dlg->m_commandMenus[7]);
    ClickCommand(game, 2);
    SetDrawnTextObserver(nullptr);
    EXPECT_TRUE(std::filesystem::exists(turn.folder.Root() / "saves" / "CVSAVE1.DAT"));
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "Saved to slot 2."), drawn.end());

    // Saved again at once, within any file clock's step: said again.
    game.clock.Advance(NoticeOverlay::kShownMs);
    game.dlg->OnMouseMove(5, 5);
    game.Ticks(1);
    ASSERT_FALSE(game.dlg->Overlays().Draws()) << "the first notice has gone";
    drawn.clear();
    SetDrawnTextObserver([&drawn](const std::string& text) { drawn.push_back(text); });
    ClickCommand(game, 9);
    ClickCommand(game, 2);
    SetDrawnTextObserver(nullptr);
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "Saved to slot 2."), drawn.end());

    // A save that could not be written is not said to be saved.
    std::filesystem::remove(turn.folder.Root() / "saves" / "CVSAVE2.DAT");
    std::filesystem::create_directories(turn.folder.Root() / "saves" / "CVSAVE2.DAT");
    drawn.clear();
    SetDrawnTextObserver([&drawn](const std::string& text) { drawn.push_back(text); });
    ClickCommand(game, 9);
    ClickCommand(game, 3);
    SetDrawnTextObserver(nullptr);
    EXPECT_EQ(std::find(drawn.begin(), drawn.end(), "Saved to slot 3."), drawn.end());
}
