#pragma once
#include "modes/ModeHandler.h"

// Mode Shop: buying items, weapons and accessories.
class ShopMode final : public ModeHandler {
public:
    using ModeHandler::ModeHandler;
    bool Handle(int x, int y, int event) override;
};
