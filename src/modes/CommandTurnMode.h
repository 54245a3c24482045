#pragma once
#include "modes/ModeHandler.h"

// Mode CommandTurn: each ruler's weekly action from the command menus, and the dungeon.
class CommandTurnMode final : public ModeHandler {
public:
    using ModeHandler::ModeHandler;
    bool Handle(int x, int y, int event) override;
};
