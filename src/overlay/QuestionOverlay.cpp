#include "overlay/QuestionOverlay.h"

#include "gfx/TextDrawing.h"
#include "overlay/PanelLook.h"
#include "platform/WindowMessages.h"

namespace {

constexpr Rect kBox{200, 240, 600, 360};
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 30;

} // namespace

QuestionOverlay::QuestionOverlay(std::string question, Answer answer, int pointerX, int pointerY)
    : m_question(std::move(question)), m_answer(std::move(answer)), m_highlighted(ButtonAt(pointerX, pointerY))
{
}

Rect QuestionOverlay::ButtonRect(int button) const
{
    const int left = button == kYes ? kBox.left + 70 : kBox.right - 70 - kButtonWidth;
    return Rect{left, kBox.bottom - kButtonHeight - 10, left + kButtonWidth, kBox.bottom - 10};
}

int QuestionOverlay::ButtonAt(int x, int y) const
{
    for (int b : {kYes, kNo}) {
        const Rect r = ButtonRect(b);
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return b;
    }
    return -1;
}

void QuestionOverlay::Choose(int button)
{
    m_open = false;
    if (m_answer)
        m_answer(button == kYes);
}

bool QuestionOverlay::OnClick(int x, int y)
{
    const int button = ButtonAt(x, y);
    if (button >= 0)
        Choose(button);
    return true;
}

bool QuestionOverlay::OnCancel(int, int)
{
    Choose(kNo);
    return true;
}

bool QuestionOverlay::OnMouseMove(int x, int y)
{
    m_highlighted = ButtonAt(x, y);
    return true;
}

bool QuestionOverlay::OnKeyDown(int key)
{
    if (key == WindowMessages::kKeyEnter)
        Choose(kYes);
    else if (key == WindowMessages::kKeyEscape)
        Choose(kNo);
    return true;
}

void QuestionOverlay::Draw(SDL_Surface* frame)
{
    FillPanelRect(frame, kBox, 0xFFFFFF);
    DrawPanelText(frame, Rect{kBox.left + 10, kBox.top + 10, kBox.right - 10, kBox.bottom - 50}, m_question);
    for (int b : {kYes, kNo}) {
        const ColorRef colour = b == m_highlighted ? kListHighlightColour : kPanelTextColour;
        DrawPanelText(frame, ButtonRect(b), b == kYes ? "Yes" : "No", colour, kPanelTextSize,
                      DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    }
}
