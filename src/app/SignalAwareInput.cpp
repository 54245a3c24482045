/*
 * Refills the stream's buffer with at most 4096 bytes per read, polling first so that a waiting
 * read notices a termination signal and ends as end of input.
 */
#include "app/SignalAwareInput.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

#include "platform/TerminationSignals.h"

SignalAwareInput::int_type SignalAwareInput::underflow()
{
    constexpr int kSignalCheckMs = 100;
    while (!TerminationSignal()) {
        pollfd ready{m_fd, POLLIN, 0};
        // A timeout returns 0 and an interrupted poll returns -1 with EINTR. Both loop back to
        // check the signal again.
        const int polled = ::poll(&ready, 1, kSignalCheckMs);
        if (polled < 0 && errno != EINTR)
            return traits_type::eof();
        if (polled <= 0)
            continue;
        const ssize_t got = ::read(m_fd, m_buffer.data(), m_buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        // A read of 0 bytes is end of input, as is any failed read other than EINTR.
        if (got <= 0)
            return traits_type::eof();
        setg(m_buffer.data(), m_buffer.data(), m_buffer.data() + got);
        return traits_type::to_int_type(m_buffer[0]);
    }
    return traits_type::eof();
}
