#include "Base/Base/Source/console/ConsoleOutput.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "Base/Base/Source/console/ConsoleCommander.h"
#include "Base/Hw/Posix/Cprin.h"
#include "Base/Hw/Posix/TextPrint.h"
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

NodeConsoleOutput::NodeConsoleOutput(int echoFd) : m_screen(cprAnsiOutput()) {
    m_echoFd = m_screen ? -1 : echoFd;
}

void NodeConsoleOutput::echo(const char* bytes, std::size_t length) {
    while (m_echoFd >= 0 && length > 0) {
        const ssize_t n = ::write(m_echoFd, bytes, length);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
}

void NodeConsoleOutput::takeBackEcho() {
    if (m_screen) {
        TextOutputRegistry::instance().clearCommandLine();
    } else {
        // Back to the line start and erase it: the printed copy follows on the output.
        echo("\r\x1b[K", 4);
    }
}

void NodeConsoleOutput::printLine(const char* text) {
    textPrintf("%s", text);
}

void NodeConsoleOutput::putChar(char c) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (c == '\b') {
        if (!m_pending.empty()) {
            m_pending.pop_back();
        }
    } else {
        m_pending += c;
    }
    if (m_screen) {
        TextOutputRegistry::instance().typeChar(c);
    } else if (c == '\b') {
        // A terminal's backspace only moves the cursor; the editor means to take the
        // character back.
        echo("\b \b", 3);
    } else {
        echo(&c, 1);
    }
}

void NodeConsoleOutput::newLine() {
    std::string line;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        line.swap(m_pending);
        if (!line.empty()) {
            takeBackEcho();
        }
    }
    if (!line.empty()) {
        textPrintf("%s", line.c_str());
    }
}

int NodeConsoleOutput::lineWidth() const {
    return textLineWidth();
}

void NodeConsoleOutput::endSession() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_pending == ">_") {
            m_pending.clear();
            takeBackEcho();
            return;
        }
    }
    newLine();
}

bool NodeConsoleOutput::takeKey(int key) {
    constexpr int kControlR = 18;
    if (!m_screen) {
        return false;
    }
    TextOutputRegistry& registry = TextOutputRegistry::instance();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_reading) {
        if (key != kControlR) {
            return false;
        }
        m_reading = true;
        registry.enterEditMode();
        return true;
    }
    if (key == ConsoleCommander::kKeyOlder) {
        registry.scrollOlder();
    } else if (key == ConsoleCommander::kKeyNewer) {
        registry.scrollNewer();
    } else if (key == ConsoleCommander::kKeyEscape) {
        m_reading = false;
        registry.leaveEditMode();
        for (char c : m_pending) {
            registry.typeChar(c);
        }
    }
    // While reading back, no key reaches the line being typed.
    return true;
}
