#pragma once

#include <mutex>
#include <string>

// Where the node console writes: whole lines of command output, and the single characters
// and line ends of the line editor. The framework's text output is used unless a session
// (a terminal reader, a test) installs another output.
class IConsoleOutput {
public:
    virtual ~IConsoleOutput() = default;
    virtual void printLine(const char* text) = 0;
    virtual void putChar(char c) = 0;
    virtual void newLine() = 0;
    virtual int lineWidth() const = 0;
    // The session on this output has ended (its input closed or it was stopped).
    virtual void endSession() { newLine(); }
    // A key the output handles itself before the line editor sees it (the screen's message
    // scrolling); true when taken.
    virtual bool takeKey(int /*key*/) { return false; }
};

// The installed output (the framework's text output when none is installed).
IConsoleOutput& consoleOutput();
// Null restores the framework's text output. The output must outlive its installation.
void setConsoleOutput(IConsoleOutput* output);
// Formats one line (at most 299 characters, cut on overflow) and prints it.
int consolePrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Lines through textPrintf; editor characters to the console's output descriptor.
class TextConsoleOutput : public IConsoleOutput {
public:
    void printLine(const char* text) override;
    void putChar(char c) override;
    void newLine() override;
    int lineWidth() const override;
};

// Everything written to a file descriptor (a terminal or a pipe); lines end in "\n".
class FdConsoleOutput : public IConsoleOutput {
public:
    explicit FdConsoleOutput(int fd, int width = 80) : m_fd(fd), m_width(width) {}
    void printLine(const char* text) override;
    void putChar(char c) override;
    void newLine() override;
    int lineWidth() const override { return m_width; }

private:
    void writeAll(const char* data, std::size_t length);
    int m_fd;
    int m_width;
};

// Collects what the console writes as a transcript; a backspace removes the character
// before it, as a terminal shows it.
class StringConsoleOutput : public IConsoleOutput {
public:
    explicit StringConsoleOutput(int width = 80) : m_width(width) {}
    void printLine(const char* text) override;
    void putChar(char c) override;
    void newLine() override { m_text += '\n'; }
    int lineWidth() const override { return m_width; }
    const std::string& text() const { return m_text; }
    void clear() { m_text.clear(); }

private:
    std::string m_text;
    int m_width;
};

// The console of a running node. Command output and every finished editor line go, in order,
// through the framework's text output (the console screen's Message window, or plain lines
// on a pipe or file), so that a transcript never mixes answers and echoes. While a line is
// typed its characters are shown where the typist looks: in the screen's Command window, or,
// when the screen is not drawn on a terminal, echoed to the input terminal (echoFd) and
// taken back there once the line is printed.
class NodeConsoleOutput : public IConsoleOutput {
public:
    // echoFd: the input terminal to echo to; -1 for none.
    explicit NodeConsoleOutput(int echoFd = -1);
    void printLine(const char* text) override;
    void putChar(char c) override;
    void newLine() override;
    int lineWidth() const override;
    // Drops a prompt nobody typed at, so that an input that ends at once leaves no trace.
    void endSession() override;
    // On the screen, Ctrl+R freezes the Message window for reading back: the up and down
    // keys scroll it, Esc lets it go on and shows the line being typed again.
    bool takeKey(int key) override;

    bool drawsOnScreen() const { return m_screen; }

private:
    void echo(const char* bytes, std::size_t length);
    void takeBackEcho();

    std::mutex m_mutex;
    std::string m_pending; // the editor's current line as shown
    int m_echoFd;
    bool m_screen;
    bool m_reading = false; // the Message window is frozen for reading back
};
