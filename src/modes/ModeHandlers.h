#pragma once
#include <array>
#include <memory>

#include "app/GameMode.h"
#include "modes/ModeHandler.h"

using ModeHandlers = std::array<std::unique_ptr<ModeHandler>, kGameModeCount>;

// One handler per GameMode value, all sharing `context`.
ModeHandlers CreateModeHandlers(ModeContext& context);
