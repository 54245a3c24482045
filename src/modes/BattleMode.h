#pragma once
#include "modes/ModeHandler.h"

// Mode Battle: the battle screen and its flow.
class BattleMode final : public ModeHandler {
public:
    using ModeHandler::ModeHandler;
    bool Handle(int x, int y, int event) override;
};
