#include "overlay/QuestionOverlay.h"

#include "platform/WindowMessages.h"
#include "platform/EngineTexts.h"

QuestionOverlay::QuestionOverlay(std::string question, Answer answer, int pointerX, int pointerY)
    : DialogOverlay(std::move(question), {EngineText("Yes"), EngineText("No")}, pointerX, pointerY), m_answer(std::move(answer))
{
}

bool QuestionOverlay::OnCancel(int /*x*/, int /*y*/)
{
    Choose(kNo);
    return true;
}

bool QuestionOverlay::OnKeyDown(int key)
{
    // Enter is a click where the pointer is, as everywhere in the game: it answers with the
    // button under the pointer and does nothing elsewhere (it used to answer yes, whatever the
    // pointer was on, and players lost their progress on "no").
    if (key == WindowMessages::kKeyEnter) {
        if (Highlighted() >= 0)
            Choose(Highlighted());
    }
    else if (key == WindowMessages::kKeyEscape)
        Choose(kNo);
    return true;
}

void QuestionOverlay::OnChosen(int button)
{
    if (m_answer)
        m_answer(button == kYes);
}
