#include "Base/Base/Source/console/ConsoleSession.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "Base/Base/Source/console/ConsoleCommander.h"

namespace {
// How long an Esc waits for the rest of an arrow key's sequence.
constexpr int kEscapeSequenceMs = 50;
} // namespace

ConsoleSession::ConsoleSession(int inputFd, int outputFd)
    : m_input(inputFd), m_output(outputFd), m_terminal(isatty(inputFd) == 1) {
    if (pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_wake[0] = m_wake[1] = -1;
    }
    if (m_terminal && tcgetattr(m_input, &m_saved) == 0) {
        termios raw = m_saved;
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        raw.c_iflag &= static_cast<tcflag_t>(~ICRNL);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        m_restore = tcsetattr(m_input, TCSANOW, &raw) == 0;
    }
}

ConsoleSession::~ConsoleSession() {
    if (m_restore) {
        tcsetattr(m_input, TCSANOW, &m_saved);
    }
    for (int fd : m_wake) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

void ConsoleSession::stop() {
    m_stop.store(true);
    if (m_wake[1] >= 0) {
        const char c = 1;
        const ssize_t ignored = ::write(m_wake[1], &c, 1);
        (void)ignored;
    }
}

int ConsoleSession::readByte(unsigned char& byte, int ms) {
    if (m_pending >= 0) {
        byte = static_cast<unsigned char>(m_pending);
        m_pending = -1;
        return 1;
    }
    for (;;) {
        if (m_stop.load()) {
            return -1;
        }
        pollfd fds[2] = {{m_input, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        const int ready = ::poll(fds, m_wake[0] >= 0 ? 2 : 1, ms);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready < 0 || fds[1].revents != 0) {
            return -1;
        }
        if (ready == 0) {
            return 0;
        }
        const ssize_t n = ::read(m_input, &byte, 1);
        if (n == 1) {
            return 1;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        return -1;
    }
}

bool ConsoleSession::nextKey(int& key) {
    for (;;) {
        unsigned char byte = 0;
        if (readByte(byte, -1) != 1) {
            return false;
        }
        if (byte == '\n' && m_skipLineFeed) {
            m_skipLineFeed = false;
            continue;
        }
        m_skipLineFeed = byte == '\r';
        switch (byte) {
        case '\r':
        case '\n':
            key = ConsoleCommander::kKeyEnter;
            return true;
        case 0x08:
        case 0x7F:
            key = ConsoleCommander::kKeyBackspace;
            return true;
        case 0x1B: {
            unsigned char next = 0;
            const int got = readByte(next, kEscapeSequenceMs);
            if (got == 1 && next == '[') {
                unsigned char final = 0;
                if (readByte(final, kEscapeSequenceMs) != 1) {
                    continue;
                }
                if (final == 'A') {
                    key = ConsoleCommander::kKeyOlder;
                    return true;
                }
                if (final == 'B') {
                    key = ConsoleCommander::kKeyNewer;
                    return true;
                }
                continue; // other sequences are not editor keys
            }
            if (got == 1) {
                m_pending = next;
            }
            key = ConsoleCommander::kKeyEscape;
            return true;
        }
        default:
            key = byte;
            return true;
        }
    }
}

int ConsoleSession::run() {
    setConsoleOutput(&m_output);
    int lines = 0;
    ConsoleCommander::showPrompt();
    int key = 0;
    while (nextKey(key)) {
        if (ConsoleCommander::keyEntry(key)) {
            ++lines;
            ConsoleCommander::showPrompt();
        }
    }
    m_output.newLine();
    setConsoleOutput(nullptr);
    return lines;
}
