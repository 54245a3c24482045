#pragma once
#include <string>
#include <vector>

#include "modes/ModeHandler.h"

// Mode Boot: the logo for a second, then everything the game needs is loaded and the title
// follows.
class BootMode final : public ModeHandler {
public:
    using ModeHandler::ModeHandler;
    bool Handle(int x, int y, int event) override;

private:
    void LoadEverything();
    void GivePanelsTheDisplay();
};

// Every picture the boot loads, as game paths ("BMP\\..."), in load order: what a game folder
// must hold before the title shows.
std::vector<std::string> BootPictureFiles();
