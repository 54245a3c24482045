#include "modes/SceneMode.h"

#include "app/GameMode.h"
#include "modes/ModeContext.h"

bool SceneMode::Handle(int /*x*/, int /*y*/, int /*event*/)
{
    return false;
}
