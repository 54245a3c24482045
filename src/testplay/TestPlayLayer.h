#pragma once

class CGameDlg;

// --test-play: F8 opens the test-play panel over the frame (and closes it again).
void InstallTestPlay(CGameDlg& dlg);
