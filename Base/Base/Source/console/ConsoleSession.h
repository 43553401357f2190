#pragma once

#include <atomic>
#include <memory>
#include <termios.h>

#include "Base/Base/Source/console/ConsoleOutput.h"

// Feeds the console's line editor from a file descriptor and writes its answers to an
// output. A terminal is switched to key-by-key input without echo for the session (the
// editor echoes) and restored afterwards; other input (a pipe, a file) is read as it comes.
// Either way Enter is CR, LF or CR LF; backspace is BS or DEL; the arrow keys up and down
// recall older and newer lines; a lone Esc abandons the line. Keys the output takes for
// itself (the screen's message scrolling) do not reach the editor. When the input ends, a
// last line without its line end is still run.
class ConsoleSession {
public:
    // Answers written to outputFd.
    ConsoleSession(int inputFd, int outputFd);
    // Answers written to the given output, which must outlive the session.
    ConsoleSession(int inputFd, IConsoleOutput& output);
    ~ConsoleSession();
    ConsoleSession(const ConsoleSession&) = delete;
    ConsoleSession& operator=(const ConsoleSession&) = delete;

    bool isTerminal() const { return m_terminal; }
    // The terminal's settings before and during the session; false when the session did not
    // change them (no terminal, or the terminal refused).
    bool terminalSettings(termios& before, termios& during) const;
    // Runs until the input ends or stop() is called; returns the number of finished lines.
    int run();
    // From any thread.
    void stop();

private:
    void openInput();
    // The next editor key; false at the end of the input or on stop.
    bool nextKey(int& key);
    // The next byte, waiting at most ms (-1: no limit); 0 none within the time, -1 end.
    int readByte(unsigned char& byte, int ms);

    int m_input;
    std::unique_ptr<IConsoleOutput> m_ownOutput;
    IConsoleOutput* m_output;
    bool m_terminal;
    bool m_restore = false;
    termios m_saved{};
    termios m_raw{};
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_stop{false};
    bool m_skipLineFeed = false;
    int m_pending = -1; // a byte read ahead
};

// The console session of a running node on its standard input and output, in a task of its
// own that starts taking lines once the node's data base answers (lines typed earlier wait
// in the input). The end of the input ends the session quietly, never the node. A terminal
// that belongs to another job of the shell is left alone; a terminal the session changed is
// restored when the node ends or is stopped by a signal. Once per process.
void startNodeConsoleSession();
