#pragma once
#include "gfx/Rect.h"
#include "modes/ModeHandler.h"

// The title picture's buttons: 1 new game, 2 load, 3 exit.
Rect TitleButtonRect(int button);
// The button at (x, y); 0 for none.
int TitleButtonAt(int x, int y);

// Mode Title: new game, the save-slot list, exit.
class TitleMode final : public ModeHandler {
public:
    using ModeHandler::ModeHandler;
    bool Handle(int x, int y, int event) override;

private:
    void Redraw();
};
