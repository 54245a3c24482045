#include "overlay/MessageOverlay.h"

#include "platform/WindowMessages.h"
#include "platform/EngineTexts.h"

MessageOverlay::MessageOverlay(std::string text, int pointerX, int pointerY, std::function<void()> onClosed)
    : DialogOverlay(std::move(text), {EngineText("OK")}, pointerX, pointerY), m_onClosed(std::move(onClosed))
{
}

bool MessageOverlay::OnKeyDown(int key)
{
    if (key == WindowMessages::kKeyEscape)
        return false;
    if (key == WindowMessages::kKeyEnter)
        Choose(0);
    return true;
}

void MessageOverlay::OnChosen(int /*button*/)
{
    if (m_onClosed)
        m_onClosed();
}
