#pragma once
#include <array>
#include <string>
#include <vector>

#include "modes/ModeContext.h"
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

// The seven scripts and the engine each one is loaded into, in load order.
struct GameScript {
    CScriptEngine ModeContext::*engine;
    const char* file;  // in "SIN\"
};
extern const std::array<GameScript, 7> kGameScripts;

// Loads every picture of the panels, windows, faces and fixed slots (all but slot 0's) from
// the game folder; the boot does it once, test play again after a file changed.
void LoadBootPictures(ModeContext& c);

// Every picture the boot loads, as game paths ("BMP\\..."), in load order: what a game folder
// must hold before the title shows.
std::vector<std::string> BootPictureFiles();
