/*
 * Queues message-box texts from any thread and shows them one at a time as message overlays,
 * dropping the caption; each message is also handed to the sink installed before.
 */
#include "overlay/MessageQueue.h"

#include <memory>

#include "overlay/MessageOverlay.h"
#include "overlay/OverlayStack.h"

MessageQueue::MessageQueue()
{
    // Holding m_lock while installing makes an immediate message wait in Post until m_previous is
    // set.
    std::lock_guard<std::mutex> guard(m_lock);
    m_previous = SetMessageBoxSink([this](const std::string& caption, const std::string& text) {
        MessageBoxSink previous = Post(text);
        if (previous)
            previous(caption, text);
    });
}

MessageQueue::~MessageQueue()
{
    SetMessageBoxSink(m_previous);
}

MessageBoxSink MessageQueue::Post(const std::string& text)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_waiting.push_back(text);
    return m_previous;
}

bool MessageQueue::ShowNext(OverlayStack& overlays, int pointerX, int pointerY)
{
    // The overlay's close callback clears m_showing, which lets the next message open.
    if (m_showing)
        return false;
    std::string text;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_waiting.empty())
            return false;
        text = std::move(m_waiting.front());
        m_waiting.pop_front();
    }
    m_showing = true;
    overlays.Push(std::make_unique<MessageOverlay>(std::move(text), pointerX, pointerY, [this]() { m_showing = false; }));
    return true;
}
