#pragma once
#include "modes/ModeHandler.h"

// Mode Scene: runs m_script and shows its pictures, windows, choices, music and sounds.
class SceneMode final : public ModeHandler {
public:
    using ModeHandler::ModeHandler;
    bool Handle(int x, int y, int event) override;
};
