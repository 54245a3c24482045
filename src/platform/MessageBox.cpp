/*
 * Every box goes to stderr first, and then to the sink if one is set.
 */
#include "platform/MessageBox.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex g_sinkLock;
MessageBoxSink g_sink;
}

void ShowErrorBox(const std::string& text, const std::string& caption)
{
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    MessageBoxSink sink;
    {
        std::lock_guard<std::mutex> guard(g_sinkLock);
        // The sink is copied under the lock and called outside it, so a slow sink does not block
        // SetMessageBoxSink.
        sink = g_sink;
    }
    if (sink)
        sink(caption, text);
}

MessageBoxSink SetMessageBoxSink(MessageBoxSink sink)
{
    std::lock_guard<std::mutex> guard(g_sinkLock);
    // After the swap, `sink` holds the previous sink, which is returned.
    std::swap(g_sink, sink);
    return sink;
}
