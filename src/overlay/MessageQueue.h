#pragma once
#include <deque>
#include <mutex>
#include <string>

#include "platform/MessageBox.h"

class OverlayStack;

// The game's messages (ShowErrorBox) shown inside the frame, one at a time, oldest first. It is
// the message sink while it lives and puts the previous sink back when it goes; the previous
// sink still hears every message. A message may come from any thread (the music's errors come
// from the audio worker), so it waits here until the game thread opens it under the game lock.
class MessageQueue {
public:
    MessageQueue();
    ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    // Under the game lock: opens the oldest waiting message over the frame when none of ours is
    // open. True when one opened (the frame must be shown again).
    bool ShowNext(OverlayStack& overlays, int pointerX, int pointerY);

private:
    // Returns the previous sink, to be told too.
    MessageBoxSink Post(const std::string& text);

    std::mutex m_lock;
    std::deque<std::string> m_waiting;
    bool m_showing = false;  // only touched under the game lock
    MessageBoxSink m_previous;  // under m_lock
};
