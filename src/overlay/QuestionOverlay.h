#pragma once
#include <functional>
#include <string>

#include "overlay/DialogOverlay.h"

// A yes/no question inside the frame, in the same look as the game's messages: the quit box and
// the quick-load question use it. Push it on the overlay stack (dlg.Overlays().Push, then
// dlg.RefreshOverlays()); it holds the game until answered and then calls `answer` once, under
// the game lock, with true for Yes:
//   - a click on Yes or No, or Enter on the button under the pointer;
//   - Esc or a right click: No;
//   - other clicks and keys go nowhere.
// The window's close is not the question's: it still reaches the game's layers.
class QuestionOverlay : public DialogOverlay {
public:
    using Answer = std::function<void(bool yes)>;

    QuestionOverlay(std::string question, Answer answer, int pointerX = -1, int pointerY = -1);

    bool OnCancel(int x, int y) override;
    bool OnKeyDown(int key) override;

    static constexpr int kYes = 0;
    static constexpr int kNo = 1;

private:
    void OnChosen(int button) override;

    Answer m_answer;
};
