/*
 * Stands in front of the command-turn handler to add two screen comforts. A dungeon move that the
 * ruler is too tired to make walks the party home once the ruler's words are read. While the floor
 * number window is open, a caption asks which floor to start from. Handle first checks for
 * tiredness, then passes the event on, then updates the caption. With comforts off, it clears its
 * state and only passes events on.
 */
#include "comforts/CommandTurnComfortMode.h"

#include "app/GameDlg.h"
#include "app/GameMode.h"
#include "comforts/CaptionOverlay.h"
#include "data/WrapArithmetic.h"
#include "modes/CommandTurnMode.h"
#include "modes/KingdomRules.h"
#include "overlay/PanelLook.h"
#include "platform/EngineTexts.h"

namespace {

// The dungeon menu's index among the command menus.
constexpr int kDungeonMenu = 3;

} // namespace

CommandTurnComfortMode::CommandTurnComfortMode(ModeContext& context, std::unique_ptr<ModeHandler> owned,
                                               CommandTurnMode& turn, std::shared_ptr<const Settings> settings,
                                               OverlayStack& overlays, std::function<void()> refresh)
    : ModeHandler(context), m_owned(std::move(owned)), m_turn(turn), m_settings(std::move(settings)),
      m_overlays(overlays), m_refresh(std::move(refresh))
{
}

bool CommandTurnComfortMode::Handle(int x, int y, int event)
{
    // With comforts off, any pending walk home is dropped, and refreshing the caption closes it
    // because it is no longer wanted.
    if (!m_settings->screenComforts) {
        m_walkingHome = false;
        ShowFloorCaption();
        return m_turn.Handle(x, y, event);
    }
    if (event == Resume && m_walkingHome) {
        // As the dungeon menu's way out does it; the game's Resume then plays the castle's
        // music and hands the turn on.
        m_walkingHome = false;
        // The party leaves the dungeon and the turn's action counts as done.
        m_ctx.m_inDungeon = 0;
        m_ctx.m_actionDone = 1;
    }
    // Checked before Handle, because handling the click can change the active panel and the
    // ruler's action points.
    const bool tired = event == Click && ClickIsTooTired();
    const bool left = m_turn.Handle(x, y, event);
    // Too tired, the click's only way out is the ruler's words.
    if (tired && left && m_ctx.m_script == &m_ctx.m_mazeScript)
        m_walkingHome = true;
    ShowFloorCaption();
    return left;
}

bool CommandTurnComfortMode::ClickIsTooTired() const
{
    const ModeContext& c = m_ctx;
    // Only a click in the dungeon menu with its own panel active, and no number window open, can
    // be a move.
    if (m_turn.Menu() != kDungeonMenu || m_turn.NumberWindowOpen() || c.m_activePanel != &c.m_commandMenus[kDungeonMenu])
        return false;
    const int item = c.m_activePanel->highlighted;
    if (item != DungeonNext && item != DungeonBack && item != DungeonSearch)
        return false;
    // An out-of-range ruler index means no tiredness check is made.
    const int32_t r = c.m_ruler;
    if (r < 0 || r >= kGameCharacters)
        return false;
    const CharacterRecord& ruler = c.m_gameState.characters[r];
    // Too tired means the ruler's action points, minus the move's cost (computed with WrapAdd),
    // come to zero or less.
    return WrapAdd(ruler.curActionPoints, -int64_t(DungeonMoveCost(c.m_gameState, item))) <= 0;
}

bool CommandTurnComfortMode::FloorCaptionWanted() const
{
    return m_settings->screenComforts && m_turn.NumberWindowOpen() && m_turn.BuyType() < 0 &&
           m_ctx.m_activePanel == &m_ctx.m_numberPanel;
}

void CommandTurnComfortMode::ShowFloorCaption()
{
    const bool wanted = FloorCaptionWanted();
    // The caption is pushed or the overlays refreshed only when whether it is wanted changes.
    if (wanted == m_captionShown)
        return;
    m_captionShown = wanted;
    if (wanted) {
        const CNumberInputPanel& panel = m_ctx.m_numberPanel;
        // The caption's bottom edge sits a tile plus 4 pixels above the number panel. It closes
        // itself through the wanted check, so it is never closed explicitly here.
        m_overlays.Push(std::make_unique<CaptionOverlay>(m_ctx.m_display, EngineText("Start from which floor?"), panel.x,
                                                         panel.x + panel.width, panel.y - kPanelTile - 4,
                                                         [this] { return FloorCaptionWanted(); }));
    }
    if (m_refresh)
        m_refresh();
}

void InstallCommandTurnComforts(CGameDlg& dlg, std::shared_ptr<const Settings> settings)
{
    // The current handler is taken out; if it is not a CommandTurnMode, it is put back unchanged.
    std::unique_ptr<ModeHandler> turn = dlg.ReplaceModeHandler(CommandTurn, nullptr);
    auto* mode = dynamic_cast<CommandTurnMode*>(turn.get());
    if (!mode) {
        dlg.ReplaceModeHandler(CommandTurn, std::move(turn));
        return;
    }
    dlg.ReplaceModeHandler(CommandTurn, std::make_unique<CommandTurnComfortMode>(
                                            dlg, std::move(turn), *mode, std::move(settings), dlg.Overlays(),
                                            [&dlg] { dlg.RefreshOverlays(); }));
}
