#pragma once
#include <functional>
#include <string>

#include "gfx/Rect.h"
#include "overlay/Overlay.h"

class CDisplay;

// A yes/no question inside the frame. It holds the game until answered and then calls `answer`
// once, under the game lock, with true for Yes: a click on Yes or No, Enter (Yes), Esc or a
// right click (No).
class QuestionOverlay : public Overlay {
public:
    using Answer = std::function<void(bool yes)>;

    QuestionOverlay(std::string question, Answer answer, int pointerX = -1, int pointerY = -1);

    bool IsOpen() const override { return m_open; }
    bool OnClick(int x, int y) override;
    bool OnCancel(int x, int y) override;
    bool OnMouseMove(int x, int y) override;
    bool OnKeyDown(int key) override;
    void Draw(SDL_Surface* frame) override;

    static constexpr int kYes = 0;
    static constexpr int kNo = 1;
    Rect ButtonRect(int button) const;
    int ButtonAt(int x, int y) const;

private:
    void Choose(int button);

    std::string m_question;
    Answer m_answer;
    int m_highlighted = -1;
    bool m_open = true;
};
