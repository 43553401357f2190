#pragma once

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
