#include "modes/StatusMode.h"

#include "app/GameMode.h"
#include "modes/ModeContext.h"

bool StatusMode::Handle(int /*x*/, int /*y*/, int /*event*/)
{
    return false;
}
