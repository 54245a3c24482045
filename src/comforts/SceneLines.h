#pragma once
#include <functional>
#include <string>
#include <vector>

#include "gfx/ListPanel.h"

class CGameDlg;

// Something the scene showed, seen after a dispatch: a line of narration or speech (with the
// speaker's name when the face table knows it) or the answer the player picked. Both as the
// player read them, in UTF-8: a translated line in its language, a question without the choice
// count the list hides.
struct SceneLine {
    std::string speaker;
    std::string text;
    bool answer = false;
};

// Watches the scene's message windows and its choice and yes/no panels from outside the mode:
// each Poll after a dispatch returns what appeared since the last one.
class SceneLines {
public:
    // The name a speaker is shown under (UTF-8), given the face table's name (code page 936);
    // empty for the face table's own name.
    using SpeakerNameOf = std::function<std::string(const std::string& name)>;

    explicit SceneLines(SpeakerNameOf speakerName = nullptr) : m_speakerName(std::move(speakerName)) {}
    std::vector<SceneLine> Poll(const CGameDlg& dlg);

private:
    void PollWindows(const CGameDlg& dlg, std::vector<SceneLine>& out);
    void PollAnswers(const CGameDlg& dlg, std::vector<SceneLine>& out);
    std::string SpeakerOf(int face) const;

    SpeakerNameOf m_speakerName;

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
