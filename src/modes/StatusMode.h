#pragma once
#include <cstdint>

#include "modes/ModeHandler.h"

class CListPanel;
class CharacterRecord;
struct GameState;

// Mode Status: the character list, status window, equipment and troops.
class StatusMode final : public ModeHandler {
public:
    using ModeHandler::ModeHandler;
    bool Handle(int x, int y, int event) override;

    // The character shown in the status window (0 to 11).
    int Shown() const { return m_shown; }

private:
    void Start();
    void ClickCharacterPanel(int cell);
    void ClickStatusWindow(int item);
    void OpenEquipmentList(int panel, const int32_t* owned);
    void ClickEquipmentPanel(int panel, int cell);
    void ClickTroopBoard(int button);
    void ClickNumberPanel(int item);
    void Activate(CListPanel& panel);
    void Draw();
    CharacterRecord& ShownCharacter();

    int m_shown = 0;
};

// Cell b (1 to 13) of the character panel: the character it stands for, or -1 (cell 13 and
// anything outside the list).
int CharacterOfCell(int cell);

// The stock of troop type `type`, or nullptr for a type that has none (negative, or past the
// six stocks).
int32_t* TroopStockOf(GameState& state, int32_t type);

// After a weapon or accessory change: curCommand from the base and the equipment, and the troops
// above it go back to their stock (or are dropped when the type has none).
void RecomputeTroopCapacity(GameState& state, CharacterRecord& c);
