#pragma once
#include <array>
#include <streambuf>

// The headless input read from a file descriptor (a file, a pipe, a terminal) so that SIGTERM
// and SIGINT end a run that waits for its next line: the read looks at the signal every tenth
// of a second instead of blocking (the standard streams retry a read a signal interrupts).
class SignalAwareInput final : public std::streambuf {
public:
    explicit SignalAwareInput(int fd) : m_fd(fd) {}

protected:
    int_type underflow() override;

private:
    int m_fd;
    std::array<char, 4096> m_buffer{};
};
