/*
 * Records SIGTERM or SIGINT in a sig_atomic_t for the loops to poll; a later signal overwrites an
 * earlier one.
 */
#include "platform/TerminationSignals.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t g_caught = 0;

void NoteSignal(int signal)
{
    // The handler only stores the number, which is all that is safe to do inside a handler.
    g_caught = signal;
}

} // namespace

void CatchTerminationSignals()
{
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int TerminationSignal()
{
    return g_caught;
}

void ClearTerminationSignal()
{
    g_caught = 0;
}
