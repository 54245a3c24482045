/*
 * One process-wide listener, replaced under a mutex and called with the path of each committed
 * file.
 */
#include "platform/FileCommits.h"

#include <mutex>
#include <utility>

namespace {

std::mutex g_lock;
FileCommitListener g_listener;

} // namespace

void SetFileCommitListener(FileCommitListener listener)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_listener = std::move(listener);
}

void NoteFileCommitted(const std::filesystem::path& file)
{
    FileCommitListener listener;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        // The listener is copied under the lock and called outside it, so it may set a new
        // listener without deadlock.
        listener = g_listener;
    }
    if (listener)
        listener(file);
}
