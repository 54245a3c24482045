#pragma once
#include "modes/ModeHandler.h"

// Mode Status: the character list, status window, equipment and troops.
class StatusMode final : public ModeHandler {
public:
    using ModeHandler::ModeHandler;
    bool Handle(int x, int y, int event) override;
};
