#include "comforts/SceneLines.h"

#include <algorithm>
#include <string_view>

#include "app/GameDlg.h"
#include "data/ConstantTables.h"
#include "data/TextEncoding.h"
#include "modes/ChoiceQuestion.h"
#include "platform/EngineTexts.h"

std::string SceneLines::SpeakerOf(int face) const
{
    if (face <= 0 || face >= static_cast<int>(g_speakerNames.size()) || !g_speakerNames[size_t(face)])
        return "";
    const std::string name = g_speakerNames[size_t(face)];
    std::string shown = m_speakerName ? m_speakerName(name) : std::string();
    return shown.empty() ? GbkToUtf8(name) : shown;
}

std::vector<SceneLine> SceneLines::Poll(const CGameDlg& dlg)
{
    std::vector<SceneLine> out;
    if (dlg.m_mode != Scene) {
        m_choiceOpen = false;
        m_questionOpen = false;
        return out;
    }
    // The answer came before the lines it leads to.
    PollAnswers(dlg, out);
    PollWindows(dlg, out);
    return out;
}

void SceneLines::PollWindows(const CGameDlg& dlg, std::vector<SceneLine>& out)
{
    // The upper window first: a speech there is usually answered below.
    for (int i : {1, 0}) {
        const CMessageWindow& w = dlg.m_messageWindows[i];
        if (!w.visible || w.text.empty()) {
            m_text[i].clear();
            m_size[i] = 0;
            m_shown[i] = 0;
            continue;
        }
        // Texts are told apart by their length and their start: comparing and copying a line of
        // megabytes at every poll would cost far more than showing it.
        constexpr size_t kComparedBytes = size_t(1) << 16;
        const std::string_view start(w.text.data(), std::min(w.text.size(), kComparedBytes));
        // A text set again starts typing from its beginning: the same words said twice.
        const bool fresh = w.text.size() != m_size[i] || start != m_text[i] || w.shownBytes < m_shown[i];
        m_text[i].assign(start);
        m_size[i] = w.text.size();
        m_shown[i] = w.shownBytes;
        if (!fresh)
            continue;
        std::string text = ShownTextToUtf8(w.text);
        // The upper window holds a choice's question while the list is open.
        if (i == 1 && dlg.m_activePanel == &dlg.m_choicePanel)
            text = QuestionWithoutCount(text);
        out.push_back(SceneLine{SpeakerOf(w.faceSet), std::move(text), false});
    }
}

void SceneLines::PollAnswers(const CGameDlg& dlg, std::vector<SceneLine>& out)
{
    const bool choiceOpen = dlg.m_activePanel == &dlg.m_choicePanel && dlg.m_choicePanel.itemCount > 0;
    if (m_choiceOpen && !choiceOpen) {
        // The list highlights the item under the pointer, and a click picks the highlighted one.
        const int picked = m_choice.HitTest(dlg.m_mouseX, dlg.m_mouseY);
        if (picked > 0)
            out.push_back(SceneLine{"", ShownTextToUtf8(m_choice.items[size_t(picked - 1)]), true});
    }
    m_choiceOpen = choiceOpen;
    if (choiceOpen)
        m_choice = dlg.m_choicePanel;

    const bool questionOpen = dlg.m_activePanel == &dlg.m_okCancelPanel;
    if (m_questionOpen && !questionOpen) {
        const int picked = dlg.m_okCancelPanel.highlighted;
        if (picked == 1 || picked == 2)
            out.push_back(SceneLine{"", EngineText(picked == 1 ? kYesAnswer : kNoAnswer), true});
    }
    m_questionOpen = questionOpen;
}
