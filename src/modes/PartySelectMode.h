#pragma once
#include "modes/ModeHandler.h"

// Mode PartySelect: the line-up of a scripted fight.
class PartySelectMode final : public ModeHandler {
public:
    using ModeHandler::ModeHandler;
    bool Handle(int x, int y, int event) override;
};
