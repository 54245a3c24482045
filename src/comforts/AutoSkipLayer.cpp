/*
 * Drives auto mode and skip mode in scenes by sending the game the same clicks a player would. Key
 * presses toggle the modes and record which scene they belong to; BeforeTick advances the text
 * when the conditions are met, and AfterDispatch ends the modes once that scene is left and
 * records each new line as read. The read marks are loaded from the file at construction, kept in
 * memory, and written back when a scene ends and again at destruction.
 */
#include "comforts/AutoSkipLayer.h"

#include <algorithm>
#include <cstdio>

#include "app/GameDlg.h"
#include "comforts/ModeMarkOverlay.h"
#include "data/AtomicFile.h"
#include "platform/GameClock.h"
#include "platform/MessageBox.h"
#include "platform/EngineTexts.h"

AutoSkipLayer::AutoSkipLayer(CGameDlg& dlg, std::shared_ptr<const Settings> settings, std::filesystem::path readFile)
    : m_dlg(dlg), m_settings(std::move(settings)), m_readFile(std::move(readFile))
{
    // With an empty path, marks are neither loaded nor saved and last only for this run.
    if (!m_readFile.empty())
        m_marks.Load(m_readFile);
}

AutoSkipLayer::~AutoSkipLayer()
{
    // Writes any marks noted since the last save.
    SaveMarks();
}

uint32_t AutoSkipLayer::PauseMs(const std::string& text, int msPerCharacter)
{
    uint32_t characters = 0;
    // A byte of 0x80 or more starts a two-byte character, so both bytes count as one: "ab"
    // followed by one such character is 3 characters, and with 30 ms per character (if that is at
    // least kMinAutoDelay) the pause is 500 + 3 × 30 = 590 ms.
    for (size_t i = 0; i < text.size(); ++i, ++characters)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            ++i;  // a double-byte character is one
    const int perCharacter = std::max(msPerCharacter, Settings::kMinAutoDelay);
    return kBasePauseMs + characters * uint32_t(perCharacter);
}

bool AutoSkipLayer::OnKeyDown(int key)
{
    if (key == WindowMessages::kKeyA)
        m_auto = !m_auto;
    else if (key == WindowMessages::kKeyS)
        m_skip = !m_skip;
    else
        return false;
    // The toggle restarts the auto timer and ties the mode to the current scene: in a scene its
    // depth is stack size + 1 (the current mode); outside a scene it is 0 and waits for the next
    // scene.
    m_typedOutAt.reset();
    m_sceneDepth = m_dlg.m_mode == Scene ? m_dlg.m_modeStack.size() + 1 : 0;
    ShowMark();
    return true;
}

void AutoSkipLayer::EndWithTheirScene()
{
    if (!m_auto && !m_skip)
        return;
    // The modes in play, oldest first: the stack, then the current one.
    const std::vector<int>& stack = m_dlg.m_modeStack;
    // Turned on outside a scene, the modes adopt the first scene entered here and do nothing else
    // until then.
    if (m_sceneDepth == 0) {
        if (m_dlg.m_mode == Scene)
            m_sceneDepth = stack.size() + 1;
        return;
    }
    const size_t at = m_sceneDepth - 1;
    // The depth indexes the stack, and one past the stack is the current mode; for example, with 2
    // stacked modes, depth 3 means the current mode. Any depth beyond that means the scene's mode
    // has been popped, which gives -1.
    const int mode = at < stack.size() ? stack[at] : at == stack.size() ? m_dlg.m_mode : -1;
    if (mode == Scene)
        return;
    // The scene the modes acted in is gone, so both modes end together and the mark is cleared.
    m_auto = m_skip = false;
    m_sceneDepth = 0;
    m_typedOutAt.reset();
    ShowMark();
}

void AutoSkipLayer::ShowMark()
{
    const std::string text = m_skip ? EngineText("SKIP") : m_auto ? EngineText("AUTO") : std::string();
    // The mark overlay is created when first needed and closed once neither mode is on; the
    // overlay stack owns it, so only the pointer is dropped here.
    if (text.empty() && m_mark) {
        m_mark->Close();
        m_mark = nullptr;
    } else if (!text.empty()) {
        if (!m_mark)
            m_mark = static_cast<ModeMarkOverlay*>(
                m_dlg.Overlays().Push(std::make_unique<ModeMarkOverlay>(m_dlg.m_display)));
        m_mark->SetText(text);
    }
    m_dlg.RefreshOverlays();
}

bool AutoSkipLayer::QuestionOpen() const
{
    const CListPanel* panel = m_dlg.m_activePanel;
    // A scene panel with items is treated as a choice or yes/no question, which must be answered
    // by the player.
    return panel && panel->itemCount > 0;
}

bool AutoSkipLayer::SceneWaitsForClick() const
{
    // Hidden balloons take the next click to come back; that click is the player's.
    return m_dlg.m_mode == Scene && !m_dlg.m_windowsHidden && !QuestionOpen();
}

std::string AutoSkipLayer::ShownText() const
{
    std::string text;
    for (const CMessageWindow& w : m_dlg.m_messageWindows)
        if (w.visible)
            text += w.text;
    return text;
}

bool AutoSkipLayer::TextTypedOut() const
{
    // A window that has shown fewer bytes than its typing limit is still typing.
    for (const CMessageWindow& w : m_dlg.m_messageWindows)
        if (w.visible && w.shownBytes < static_cast<int>(w.TypingLimit()))
            return false;
    return true;
}

void AutoSkipLayer::Advance()
{
    m_typedOutAt.reset();
    // The click is sent at the current mouse position, as if the player had clicked there.
    m_dlg.Dispatch(m_dlg.m_mouseX, m_dlg.m_mouseY, Click);
}

bool AutoSkipLayer::SkipStep()
{
    // A question stops skip mode and turns it off instead of answering the question.
    if (m_dlg.m_mode == Scene && QuestionOpen()) {
        m_skip = false;
        ShowMark();
        return false;
    }
    if (!SceneWaitsForClick())
        return false;
    // Only the Read kind of skip stops at an unread line; the other kinds skip every line.
    if (!m_lineRead && m_settings->skip == SkipKind::Read) {
        m_skip = false;
        ShowMark();
        return false;
    }
    Advance();
    return true;
}

bool AutoSkipLayer::AutoStep()
{
    if (!SceneWaitsForClick() || !TextTypedOut()) {
        m_typedOutAt.reset();
        return false;
    }
    // Unsigned subtraction below gives the correct elapsed time even if the millisecond clock
    // wraps between the two readings.
    const uint32_t now = m_dlg.Clock().Milliseconds();
    // The pause is timed from the first tick on which all the text has typed out.
    if (!m_typedOutAt)
        m_typedOutAt = now;
    if (now - *m_typedOutAt < PauseMs(ShownText(), m_settings->autoDelay))
        return false;
    Advance();
    return true;
}

bool AutoSkipLayer::BeforeTick()
{
    // Skip takes priority: when both modes are on, auto is not checked.
    if (m_skip)
        return SkipStep();
    if (m_auto)
        return AutoStep();
    return false;
}

void AutoSkipLayer::NoteLine()
{
    const CScriptEngine* script = m_dlg.m_script;
    if (!script)
        return;
    // Marks are keyed by the script's file name without its folder, plus the line number.
    const std::string name = std::filesystem::path(script->GetName()).filename().string();
    const int32_t line = script->GetCurrentLine();
    // Contains is checked before Add, so m_lineRead reflects earlier visits only; OR-ing keeps an
    // unsaved change noted earlier.
    m_lineRead = m_marks.Contains(name, line);
    m_marksChanged = m_marks.Add(name, line) || m_marksChanged;
    m_typedOutAt.reset();
}

void AutoSkipLayer::AfterDispatch()
{
    EndWithTheirScene();
    for (const SceneLine& line : m_lines.Poll(m_dlg))
        if (!line.answer)
            NoteLine();
    // Written when a scene is left rather than on every line.
    if (m_dlg.m_mode != Scene)
        SaveMarks();
}

void AutoSkipLayer::SaveMarks()
{
    if (!m_marksChanged || m_readFile.empty())
        return;
    std::string why;
    const bool saved = m_marks.Save(m_readFile, &why);
    // Said once until a write succeeds again: the marks are written at every scene's end.
    if (!saved && !m_saveFailed)
        ShowErrorBox(EngineText("The marks of the text already read could not be written.") + "\n" +
                     WriteFailure(m_readFile, why) + "\n" +
                     EngineText("They count until the game ends; the file is left as it was."));
    // The changed flag is cleared even when the write fails, so the next attempt waits until a new
    // line is marked.
    m_saveFailed = !saved;
    m_marksChanged = false;
}
