#pragma once

class CGameDlg;

// --test-play: F8 opens the test-play panel over the frame (and closes it again). With `watch`
// (--watch), a script, table or picture changed in the game folder is reloaded as the panel's
// Reload does, found by looking at the files' times every half second of the game's clock.
void InstallTestPlay(CGameDlg& dlg, bool watch = false);
