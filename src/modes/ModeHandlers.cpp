/*
 * Builds the table of modes: one handler object per listed GameMode value, each holding a
 * reference to the same context so they share its display, panels, scripts and state. The array
 * owns them through unique_ptr, and any index not assigned here stays null.
 */
#include "modes/ModeHandlers.h"

#include "modes/BattleMode.h"
#include "modes/BootMode.h"
#include "modes/CommandTurnMode.h"
#include "modes/PartySelectMode.h"
#include "modes/SceneMode.h"
#include "modes/ShopMode.h"
#include "modes/StaffRollMode.h"
#include "modes/StatusMode.h"
#include "modes/TitleMode.h"

ModeHandlers CreateModeHandlers(ModeContext& context)
{
    ModeHandlers h;
    h[Boot] = std::make_unique<BootMode>(context);
    h[Title] = std::make_unique<TitleMode>(context);
    h[Scene] = std::make_unique<SceneMode>(context);
    h[StaffRoll] = std::make_unique<StaffRollMode>(context);
    h[CommandTurn] = std::make_unique<CommandTurnMode>(context);
    h[Status] = std::make_unique<StatusMode>(context);
    h[PartySelect] = std::make_unique<PartySelectMode>(context);
    h[Battle] = std::make_unique<BattleMode>(context);
    h[Shop] = std::make_unique<ShopMode>(context);
    return h;
}
