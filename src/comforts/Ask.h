#pragma once
#include <functional>
#include <string>

class CGameDlg;

// Asks a yes/no question inside the frame; `answer` runs once, under the game lock, with true
// for Yes. The game is held until then.
void Ask(CGameDlg& dlg, const std::string& question, std::function<void(bool yes)> answer);
