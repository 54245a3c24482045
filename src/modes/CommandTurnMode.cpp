#include "modes/CommandTurnMode.h"

#include "app/GameMode.h"
#include "modes/ModeContext.h"

bool CommandTurnMode::Handle(int /*x*/, int /*y*/, int /*event*/)
{
    return false;
}
