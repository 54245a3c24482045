#include "modes/StaffRollMode.h"

#include "app/GameMode.h"
#include "modes/ModeContext.h"

bool StaffRollMode::Handle(int /*x*/, int /*y*/, int /*event*/)
{
    return false;
}
