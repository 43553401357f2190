#pragma once

#include <atomic>
#include <termios.h>

#include "Base/Base/Source/console/ConsoleOutput.h"

// Feeds the console's line editor from a file descriptor and writes its answers to another.
// A terminal is switched to key-by-key input without echo for the session (the editor
// echoes) and restored afterwards; other input (a pipe, a file) is read as it comes. Either
// way Enter is CR, LF or CR LF; backspace is BS or DEL; the arrow keys up and down recall
// older and newer lines; a lone Esc abandons the line.
class ConsoleSession {
public:
    ConsoleSession(int inputFd, int outputFd);
    ~ConsoleSession();
    ConsoleSession(const ConsoleSession&) = delete;
    ConsoleSession& operator=(const ConsoleSession&) = delete;

    bool isTerminal() const { return m_terminal; }
    // Runs until the input ends or stop() is called; returns the number of finished lines.
    int run();
    // From any thread.
    void stop();

private:
    // The next editor key; false at the end of the input or on stop.
    bool nextKey(int& key);
    // The next byte, waiting at most ms (-1: no limit); 0 none within the time, -1 end.
    int readByte(unsigned char& byte, int ms);

    int m_input;
    FdConsoleOutput m_output;
    bool m_terminal;
    bool m_restore = false;
    termios m_saved{};
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_stop{false};
    bool m_skipLineFeed = false;
    int m_pending = -1; // a byte read ahead
};
