#include "modes/PartySelectMode.h"

#include "app/GameMode.h"
#include "modes/ModeContext.h"

bool PartySelectMode::Handle(int /*x*/, int /*y*/, int /*event*/)
{
    return false;
}
