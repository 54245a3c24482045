#pragma once

// The program: reads the command line, picks the game folder, builds the window (SDL for
// players, headless for replays) and runs the game object until its window closes.
class CGameApp {
public:
    int Run(int argc, char** argv);
};
