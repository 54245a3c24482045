#include "overlay/MessageOverlay.h"

#include "platform/WindowMessages.h"
#include "platform/EngineTexts.h"

MessageOverlay::MessageOverlay(std::string text, int pointerX, int pointerY, std::function<void()> onClosed)
    : DialogOverlay(std::move(text), {EngineText("OK")}, pointerX, pointerY), m_onClosed(std::move(onClosed))
{
}

bool MessageOverlay::OnCancel(int /*x*/, int /*y*/)
{
    Choose(0);
    return true;
}

bool MessageOverlay::OnKeyDown(int key)
{
    // Esc closes the message rather than reaching the game, where it would quit on the title.
    if (key == WindowMessages::kKeyEnter || key == WindowMessages::kKeyEscape)
        Choose(0);
    return true;
}

void MessageOverlay::OnChosen(int /*button*/)
{
    if (m_onClosed)
        m_onClosed();
}
