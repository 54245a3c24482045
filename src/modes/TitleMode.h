#pragma once
#include "modes/ModeHandler.h"

// Mode Title: new game, the save-slot list, exit.
class TitleMode final : public ModeHandler {
public:
    using ModeHandler::ModeHandler;
    bool Handle(int x, int y, int event) override;

private:
    void Redraw();
};
