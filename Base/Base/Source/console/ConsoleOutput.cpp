#include "Base/Base/Source/console/ConsoleOutput.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "Base/Hw/Posix/Cprin.h"
#include "Base/Hw/Posix/ZEBConsole.h"

namespace {
std::atomic<IConsoleOutput*> g_output{nullptr};

TextConsoleOutput& textOutput() {
    static TextConsoleOutput* output = new TextConsoleOutput();
    return *output;
}
} // namespace

IConsoleOutput& consoleOutput() {
    IConsoleOutput* output = g_output.load();
    return output != nullptr ? *output : textOutput();
}

void setConsoleOutput(IConsoleOutput* output) {
    g_output.store(output);
}

int consolePrint(const char* format, ...) {
    char line[300];
    va_list args;
    va_start(args, format);
    const int result = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (result < 0) {
        line[0] = '\0';
    }
    consoleOutput().printLine(line);
    return result;
}

void TextConsoleOutput::printLine(const char* text) {
    textPrintf("%s", text);
}

void TextConsoleOutput::putChar(char c) {
    const ssize_t ignored = ::write(cprOutputFd(), &c, 1);
    (void)ignored;
}

void TextConsoleOutput::newLine() {
    putChar('\n');
}

int TextConsoleOutput::lineWidth() const {
    const int width = cprLineWidth();
    return width > 0 ? width : 80;
}

void FdConsoleOutput::writeAll(const char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(m_fd, data, length);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        data += n;
        length -= static_cast<std::size_t>(n);
    }
}

void FdConsoleOutput::printLine(const char* text) {
    writeAll(text, std::strlen(text));
    writeAll("\n", 1);
}

void FdConsoleOutput::putChar(char c) {
    writeAll(&c, 1);
}

void FdConsoleOutput::newLine() {
    writeAll("\n", 1);
}

void StringConsoleOutput::printLine(const char* text) {
    m_text += text;
    m_text += '\n';
}

void StringConsoleOutput::putChar(char c) {
    if (c == '\b') {
        if (!m_text.empty() && m_text.back() != '\n') {
            m_text.pop_back();
        }
        return;
    }
    m_text += c;
}
