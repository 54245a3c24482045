#pragma once
// corvan-tool sin to-game SRC DST: UTF-8 scripts into the game's code page, refusing any line
// the game's reader would misread.
int RunSinToGame(int argc, char** argv);
