#pragma once
#include "modes/ModeHandler.h"

class CListPanel;
class CScriptEngine;

// Mode PartySelect: the line-up of a scripted fight.
class PartySelectMode final : public ModeHandler {
public:
    using ModeHandler::ModeHandler;
    bool Handle(int x, int y, int event) override;

private:
    bool Start();
    bool ClickCharacterPanel(int cell);
    bool ClickOkCancel(int item);
    // Fills m_party: the guest first, then the marked characters in cell order. The number placed.
    int FillParty();
    bool EndWithResume();
    void Activate(CListPanel& panel);
    void Draw();

    CScriptEngine* m_callerScript = nullptr;  // the scene's engine, given back on leaving
    CListPanel* m_returnPanel = nullptr;      // made active again after the confirmation scene
    bool m_battleStarted = false;
};
