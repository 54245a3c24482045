#pragma once
#include <string>
#include <vector>

#include "gfx/ListPanel.h"

class CGameDlg;

// Something the scene showed, seen after a dispatch: a line of narration or speech (with the
// speaker's name when the face table knows it) or the answer the player picked.
struct SceneLine {
    std::string speaker;
    std::string text;
    bool answer = false;
};

// Watches the scene's message windows and its choice and yes/no panels from outside the mode:
// each Poll after a dispatch returns what appeared since the last one.
class SceneLines {
public:
    std::vector<SceneLine> Poll(const CGameDlg& dlg);

private:
    void PollWindows(const CGameDlg& dlg, std::vector<SceneLine>& out);
    void PollAnswers(const CGameDlg& dlg, std::vector<SceneLine>& out);

    std::string m_text[2];  // the start of each window's text (see PollWindows)
    size_t m_size[2] = {0, 0};
    int m_shown[2] = {0, 0};
    bool m_choiceOpen = false;
    CListPanel m_choice;  // the open choice list as last seen, to tell which item was clicked
    bool m_questionOpen = false;
};

// The yes/no window's answers, as the history shows them.
inline constexpr const char* kYesAnswer = "Yes";
inline constexpr const char* kNoAnswer = "No";
