#pragma once
#include <string>

#include "modes/ModeHandler.h"
#include "script/ScriptEngine.h"

class CMessageWindow;

// The face number of a speaker: 0 for the empty name and for names the face table does not
// hold (the blank portrait), otherwise the first entry equal to the name.
int FaceIndex(const std::string& name);

// Mode Scene: runs m_script and shows its pictures, windows, choices, music and sounds. It
// waits for a click whenever text, a choice or the yes/no window is shown.
class SceneMode final : public ModeHandler {
public:
    using ModeHandler::ModeHandler;
    bool Handle(int x, int y, int event) override;

private:
    bool RunSteps();
    bool ContinueSteps();
    bool WaitForSound(int event);
    bool WaitForClick();
    bool Speak(CMessageWindow& window, const std::string& speaker, const std::string& text);
    void OpenChoice(const ScriptArgs& args, int count);
    void FillEnemies();
    bool ClickChoice();
    bool WindowsTyping() const;
    void DrawWindows();
    bool TurnPages();
    void DrawActivePanel();

    // Set when the canvas (slot 0) changed during this call, so the next wait copies it.
    bool m_canvasChanged = false;
    // The run stopped at a sound and goes on when it has ended.
    bool m_waitingForSound = false;
};
