#include "modes/ShopMode.h"

#include "app/GameMode.h"
#include "modes/ModeContext.h"

bool ShopMode::Handle(int /*x*/, int /*y*/, int /*event*/)
{
    return false;
}
