#include "Base/Base/Source/console/ConsoleSession.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <unistd.h>

#include "Base/Base/Source/DataBase.h"
#include "Base/Base/Source/console/ConsoleCommander.h"
#include "Base/Hw/Posix/OsShell.h"

namespace {
// How long an Esc waits for the rest of an arrow key's sequence.
constexpr int kEscapeSequenceMs = 50;

constexpr const char* kNodeSessionTaskName = "ZEBConsoleInput";
constexpr int kNodeSessionPriority = 10;
constexpr int kNodeSessionStackSize = 65536;
constexpr std::uint32_t kDataBasePollMs = 100;
constexpr std::uint32_t kParkMs = 10000;

// The terminal a node session changed, for the restore at the end of the program. Written
// once before the handlers are installed; read by them.
volatile std::sig_atomic_t g_guardedFd = -1;
termios g_terminalBefore{};
termios g_terminalDuring{};

void restoreGuardedTerminal() {
    if (g_guardedFd >= 0) {
        tcsetattr(g_guardedFd, TCSANOW, &g_terminalBefore);
    }
}

// Only async-signal-safe calls in here.
void onTerminalSignal(int sig) {
    const int savedErrno = errno;
    restoreGuardedTerminal();
    if (sig == SIGTSTP) {
        // Stop as the shell expects, with the terminal as the shell left it; when continued
        // in the foreground take the keys one by one again.
        struct sigaction stop {};
        stop.sa_handler = SIG_DFL;
        sigemptyset(&stop.sa_mask);
        struct sigaction self {};
        sigaction(SIGTSTP, &stop, &self);
        raise(SIGTSTP);
        sigaction(SIGTSTP, &self, nullptr);
        if (g_guardedFd >= 0 && tcgetpgrp(g_guardedFd) == getpgrp()) {
            tcsetattr(g_guardedFd, TCSANOW, &g_terminalDuring);
        }
        errno = savedErrno;
        return;
    }
    // SA_RESETHAND has put the default back: end as the signal means.
    raise(sig);
}

// Restores the terminal when the program ends normally or through a signal whose default
// ends or stops it; signals somebody else handles are left to them.
void guardTerminal(int fd, const termios& before, const termios& during) {
    static std::once_flag once;
    std::call_once(once, [&] {
        g_terminalBefore = before;
        g_terminalDuring = during;
        g_guardedFd = fd;
        std::atexit(&restoreGuardedTerminal);
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) {
            struct sigaction current {};
            if (sigaction(sig, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) {
                continue;
            }
            struct sigaction action {};
            action.sa_handler = &onTerminalSignal;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_NODEFER | SA_RESTART | (sig == SIGTSTP ? 0 : SA_RESETHAND);
            sigaction(sig, &action, nullptr);
        }
    });
}

[[noreturn]] void parkForever() {
    for (;;) {
        oshSleep(kParkMs);
    }
}

void nodeSessionTask(void*) {
    // A line needs the data base to answer (the database commands): until it does, typed
    // lines wait in the input.
    for (;;) {
        DataBase* dataBase = DataBase::instance();
        if (dataBase != nullptr && dataBase->isInitReady()) {
            break;
        }
        oshSleep(kDataBasePollMs);
    }
    const int input = STDIN_FILENO;
    const bool terminal = isatty(input) == 1;
    if (terminal) {
        // A background job of the shell would be stopped by reading its terminal. (A terminal
        // that is not the controlling one has no foreground group and is read freely.)
        const pid_t foreground = tcgetpgrp(input);
        if (foreground != -1 && foreground != getpgrp()) {
            parkForever();
        }
    }
    // Other threads may still hold the installed output when the session ends: it stays.
    static NodeConsoleOutput* output = new NodeConsoleOutput(terminal ? input : -1);
    {
        ConsoleSession session(input, *output);
        termios before{};
        termios during{};
        if (session.terminalSettings(before, during)) {
            guardTerminal(input, before, during);
        }
        session.run();
    }
    // The session gave the terminal back; nothing is left to restore.
    g_guardedFd = -1;
    // The end of the input ends the session, not the node: the task stays without a word.
    parkForever();
}
} // namespace

void startNodeConsoleSession() {
    static std::atomic<bool> started{false};
    if (started.exchange(true)) {
        return;
    }
    oshCreateProcess(kNodeSessionTaskName, &nodeSessionTask, kNodeSessionPriority, kNodeSessionStackSize,
                     nullptr);
}

ConsoleSession::ConsoleSession(int inputFd, int outputFd)
    : m_input(inputFd), m_ownOutput(std::make_unique<FdConsoleOutput>(outputFd)), m_output(m_ownOutput.get()),
      m_terminal(isatty(inputFd) == 1) {
    openInput();
}

ConsoleSession::ConsoleSession(int inputFd, IConsoleOutput& output)
    : m_input(inputFd), m_output(&output), m_terminal(isatty(inputFd) == 1) {
    openInput();
}

void ConsoleSession::openInput() {
    if (pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_wake[0] = m_wake[1] = -1;
    }
    if (m_terminal && tcgetattr(m_input, &m_saved) == 0) {
        m_raw = m_saved;
        m_raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        m_raw.c_iflag &= static_cast<tcflag_t>(~ICRNL);
        m_raw.c_cc[VMIN] = 1;
        m_raw.c_cc[VTIME] = 0;
        m_restore = tcsetattr(m_input, TCSANOW, &m_raw) == 0;
    }
}

bool ConsoleSession::terminalSettings(termios& before, termios& during) const {
    if (!m_restore) {
        return false;
    }
    before = m_saved;
    during = m_raw;
    return true;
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
    setConsoleOutput(m_output);
    int lines = 0;
    ConsoleCommander::showPrompt();
    int key = 0;
    while (nextKey(key)) {
        if (m_output->takeKey(key)) {
            continue;
        }
        if (ConsoleCommander::keyEntry(key)) {
            ++lines;
            ConsoleCommander::showPrompt();
        }
    }
    if (!m_stop.load() && ConsoleCommander::editLine().length() > 0) {
        // The input ended without a line end: the typed line still counts.
        ConsoleCommander::keyEntry(ConsoleCommander::kKeyEnter);
        ++lines;
    }
    m_output->endSession();
    setConsoleOutput(nullptr);
    return lines;
}
