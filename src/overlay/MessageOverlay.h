#pragma once
#include <functional>
#include <string>

#include "overlay/DialogOverlay.h"

// One of the game's messages (an empty slot, a failed save, a music error) inside the frame,
// with an OK button. OK, Enter, Esc or a right click closes it; other clicks go nowhere.
class MessageOverlay : public DialogOverlay {
public:
    MessageOverlay(std::string text, int pointerX, int pointerY, std::function<void()> onClosed = nullptr);

    // A right click, Esc and Enter close it, like its button.
    bool OnCancel(int x, int y) override;
    bool OnKeyDown(int key) override;

private:
    void OnChosen(int button) override;

    std::function<void()> m_onClosed;
};
