#pragma once
#include "modes/ModeHandler.h"

// Mode Boot: the logo for a second, then everything the game needs is loaded and the title
// follows.
class BootMode final : public ModeHandler {
public:
    using ModeHandler::ModeHandler;
    bool Handle(int x, int y, int event) override;

private:
    void LoadEverything();
    void GivePanelsTheDisplay();
};
