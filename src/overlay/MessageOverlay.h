#pragma once
#include <functional>
#include <string>

#include "overlay/DialogOverlay.h"

// One of the game's messages (an empty slot, a failed save, a music error) inside the frame,
// with an OK button. OK or Enter closes it; other clicks go nowhere. Esc is left to the game,
// whose Esc quits, so a message never stands between the player and leaving.
class MessageOverlay : public DialogOverlay {
public:
    MessageOverlay(std::string text, int pointerX, int pointerY, std::function<void()> onClosed = nullptr);

    bool OnKeyDown(int key) override;

private:
    void OnChosen(int button) override;

    std::function<void()> m_onClosed;
};
