#include "modes/BattleMode.h"

#include "app/GameMode.h"
#include "modes/ModeContext.h"

bool BattleMode::Handle(int /*x*/, int /*y*/, int /*event*/)
{
    return false;
}
