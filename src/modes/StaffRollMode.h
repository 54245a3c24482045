#pragma once
#include "modes/ModeHandler.h"

// Mode StaffRoll: the staff script as a roll of centred lines with timed waits.
class StaffRollMode final : public ModeHandler {
public:
    using ModeHandler::ModeHandler;
    bool Handle(int x, int y, int event) override;
};
