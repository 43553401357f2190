#include "Base/Hw/Posix/ZEBConsole.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "Base/Hw/Posix/Cprin.h"
#include "Base/Hw/Posix/OsShell.h"
#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBBasic/Source/ZEBString.h"

namespace {
std::atomic<int> s_requestedMessageRows{0};
ZEBConsole* s_console = nullptr;
TextOutputRegistry* s_registry = nullptr;

const char kEditModeText[] = "Message Window Edit Mode. Use Arrow Up/Down to scroll, leave with Esc";
} // namespace

void ZEBConsole::setConsoleMessageRows(int rows) {
    s_requestedMessageRows.store(rows);
}

ZEBConsole& ZEBConsole::instance() {
    if (s_console == nullptr) {
        SingletonLock lock;
        if (s_console == nullptr) {
            s_console = new ZEBConsole();
        }
    }
    return *s_console;
}

// Shared by the console and its task, so that a task let through the start gate after its
// console is gone finds out and ends.
struct ZEBConsole::TaskLink {
    std::mutex mutex;
    std::condition_variable changed;
    ZEBConsole* console = nullptr;
    bool running = false;
    bool done = false;
};

ZEBConsole::ZEBConsole()
    : m_infoRows(cprInfoRows()), m_screenWidth(cprScreenWidth()), m_messageRows(cprMessageRows()),
      m_lineWidth(cprLineWidth()) {
    const int requested = s_requestedMessageRows.load();
    if (requested > 0 && requested < m_messageRows + m_infoRows) {
        m_infoRows = m_messageRows + m_infoRows - requested;
        m_messageRows = requested;
    }
    for (int i = 0; i < kHistoryCapacity; ++i) {
        m_history.emplace_back();
    }
    m_blankLine.assign(static_cast<size_t>(m_screenWidth), ' ');

    cprInitScreen();
    const int w = m_screenWidth + 1;
    m_infoWindow = cprCreateWindow(0, 0, w, m_infoRows + 1, "Info");
    m_messageWindow = cprCreateWindow(0, m_infoRows + 2, w, m_infoRows + m_messageRows + 3,
                                      "Message : Press 'ctrl' + 'R' to enter");
    m_commandWindow = cprCreateWindow(0, m_infoRows + m_messageRows + 4, w, m_infoRows + m_messageRows + 6,
                                      "Command : Press 'ctrl' + 'Q' to enter, use ESC to cancel");

    oshCreateMailbox(m_mailbox, kMailSize, kMailSlots, "ZEBConsoleTaskMbx");
    const int state = oshShellState();
    if (state == 1 || state == 2) {
        m_link = std::make_shared<TaskLink>();
        m_link->console = this;
        auto* argument = new std::shared_ptr<TaskLink>(m_link);
        m_taskIndex =
            oshCreateProcess(kTaskName, &ZEBConsole::taskEntry, kTaskPriority, kTaskStackSize, argument);
        if (m_taskIndex == 0) {
            delete argument; // process table full: no thread took it
            m_link.reset();
        }
    }
    if (m_taskIndex == 0) {
        m_task = std::thread([this] { taskBody(); });
    }
}

ZEBConsole::~ZEBConsole() {
    shutdown();
}

void ZEBConsole::taskEntry(void* argument) {
    std::shared_ptr<TaskLink> link;
    {
        std::unique_ptr<std::shared_ptr<TaskLink>> held(static_cast<std::shared_ptr<TaskLink>*>(argument));
        link = *held;
    }
    ZEBConsole* console = nullptr;
    {
        std::lock_guard<std::mutex> lock(link->mutex);
        console = link->console;
        if (console == nullptr) {
            return;
        }
        link->running = true;
    }
    console->taskBody();
    {
        std::lock_guard<std::mutex> lock(link->mutex);
        link->running = false;
        link->done = true;
    }
    link->changed.notify_all();
}

void ZEBConsole::shutdown() {
    m_stop.store(true);
    if (m_task.joinable()) {
        m_task.join();
    }
    if (m_link != nullptr) {
        std::unique_lock<std::mutex> lock(m_link->mutex);
        if (!m_link->running && !m_link->done) {
            // Never started: the task must not touch this console if it is started later.
            m_link->console = nullptr;
        } else {
            // The body sees the stop flag within one receive time-out.
            m_link->changed.wait(lock, [&] { return m_link->done; });
        }
    }
}

bool ZEBConsole::writeLine(const ZEBString& text, bool) {
    send(text.text());
    return true;
}

bool ZEBConsole::writeText(const char* text, bool) {
    send(text != nullptr ? text : "");
    return true;
}

bool ZEBConsole::writeChar(int c) {
    const char text[2] = {static_cast<char>(c), '\0'};
    send(text);
    return true;
}

bool ZEBConsole::readLine(ZEBString&, bool) {
    return false;
}
bool ZEBConsole::readLine(char*, int, bool) {
    return false;
}
bool ZEBConsole::readChar(int&) {
    return false;
}

void ZEBConsole::send(const char* text) {
    char mail[kMailSize] = {};
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        if (++m_lineCounter >= 1000) {
            m_lineCounter = 1;
        }
        if (m_numbering) {
            std::snprintf(mail, sizeof mail, "%ld:%s", static_cast<long>(m_lineCounter), text);
        } else {
            std::snprintf(mail, sizeof mail, "%s", text);
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        ++m_pending;
    }
    if (!oshTrySendMail(m_mailbox, mail)) {
        // A full mailbox loses the line; the printing thread never waits.
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        --m_pending;
        m_pendingCv.notify_all();
    }
}

void ZEBConsole::taskBody() {
    char mail[kMailSize];
    while (!m_stop.load()) {
        if (!oshReceiveMailTimeout(m_mailbox, mail, 100)) {
            continue;
        }
        mail[kMailSize - 1] = '\0';
        while (m_editMode.load() && !m_stop.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        addText(mail);
        {
            std::lock_guard<std::mutex> lock(m_pendingMutex);
            --m_pending;
        }
        m_pendingCv.notify_all();
    }
}

bool ZEBConsole::fillLine(std::string& line, const char*& position) const {
    line.assign(static_cast<size_t>(m_lineWidth), ' ');
    int i = 0;
    while (*position != '\0' && i < m_lineWidth) {
        line[static_cast<size_t>(i++)] = (*position == '\n') ? ' ' : *position;
        ++position;
    }
    return *position == '\0';
}

void ZEBConsole::addText(const char* text) {
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        const char* position = text;
        bool ended = false;
        do {
            std::string line = std::move(m_history.front());
            m_history.pop_front();
            ended = fillLine(line, position);
            m_history.push_back(std::move(line));
            if (m_usedLines < kHistoryCapacity) {
                ++m_usedLines;
            }
        } while (!ended);
    }
    if (cprAnsiOutput()) {
        redrawMessages();
    } else {
        // Without a terminal the console is a plain line printer.
        std::string out = std::string(text) + "\n";
        (void)!::write(cprOutputFd(), out.data(), out.size());
        redrawMessages(); // keeps the screen image current for status queries
    }
}

void ZEBConsole::redrawMessages() {
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        const int newest = kHistoryCapacity - 1;
        const int first = newest - (m_scrollOffset + m_messageRows - 1);
        for (int i = 0; i < m_messageRows; ++i) {
            const int index = first + i;
            lines.push_back(index >= 0 && index < kHistoryCapacity ? m_history[static_cast<size_t>(index)]
                                                                   : std::string());
        }
    }
    for (int i = 0; i < m_messageRows; ++i) {
        std::string line = lines[static_cast<size_t>(i)];
        line.resize(static_cast<size_t>(m_lineWidth), ' ');
        cprPutTextAt(m_messageWindow, 0, i, line.c_str());
    }
}

void ZEBConsole::print(int column, int row, const char* text) {
    cprPutTextAt(m_infoWindow, column, row, text);
}

void ZEBConsole::setNumbering(bool on) {
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_numbering = on;
}

void ZEBConsole::typeChar(char c) {
    int column = 0;
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        if (c == 8) {
            if (m_commandCursor == 0) {
                return;
            }
            --m_commandCursor;
            column = m_commandCursor;
            c = ' ';
        } else {
            // Keep typing inside the box.
            if (m_commandCursor >= m_lineWidth) {
                return;
            }
            column = m_commandCursor++;
        }
    }
    cprPutChar(m_commandWindow, column, 0, c);
}

void ZEBConsole::clearCommandLine() {
    cprClearLine(m_commandWindow, 0, 0, m_lineWidth);
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_commandCursor = 0;
}

void ZEBConsole::enterEditMode() {
    clearCommandLine();
    for (const char* p = kEditModeText; *p != '\0'; ++p) {
        typeChar(*p);
    }
    m_editMode.store(true);
}

void ZEBConsole::leaveEditMode() {
    m_editMode.store(false);
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        m_scrollOffset = 0;
    }
    redrawMessages();
    clearCommandLine();
}

void ZEBConsole::scrollOlder() {
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        if (m_scrollOffset >= m_usedLines - m_messageRows) {
            return;
        }
        ++m_scrollOffset;
    }
    redrawMessages();
}

void ZEBConsole::scrollNewer() {
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        if (m_scrollOffset <= 0) {
            return;
        }
        --m_scrollOffset;
    }
    redrawMessages();
}

int ZEBConsole::usedLines() const {
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_usedLines;
}

int ZEBConsole::scrollOffset() const {
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_scrollOffset;
}

int ZEBConsole::commandCursor() const {
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_commandCursor;
}

std::vector<std::string> ZEBConsole::history() const {
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return std::vector<std::string>(m_history.begin(), m_history.end());
}

bool ZEBConsole::waitIdle(int ms) {
    std::unique_lock<std::mutex> lock(m_pendingMutex);
    return m_pendingCv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_pending == 0; });
}

// ---------------------------------------------------------------------------------------

TextOutputRegistry& TextOutputRegistry::instance() {
    if (s_registry == nullptr) {
        SingletonLock lock;
        if (s_registry == nullptr) {
            s_registry = new TextOutputRegistry(&ZEBConsole::instance());
        }
    }
    return *s_registry;
}

TextOutputRegistry::TextOutputRegistry(ZEBConsole* console) : m_console(console) {
    if (m_console != nullptr) {
        m_outputs.push_back(m_console);
        m_printers.push_back(m_console);
    }
}

void TextOutputRegistry::addTextOutput(ZEBText* output) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_outputs.push_back(output);
}

void TextOutputRegistry::addXYPrinter(IXYPrinter* printer) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_printers.push_back(printer);
}

void TextOutputRegistry::printText(const char* text) {
    printText(ZEBString(text != nullptr ? text : ""));
}

void TextOutputRegistry::printText(const ZEBString& text) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (ZEBText* output : m_outputs) {
        output->writeLine(text, true);
        output->flush();
    }
}

void TextOutputRegistry::printXY(int column, int row, const char* text) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (IXYPrinter* printer : m_printers) {
        printer->print(column, row, text);
    }
}

#define ZEB_FORWARD_TO_CONSOLE(call)                                                                         \
    std::lock_guard<std::recursive_mutex> lock(m_mutex);                                                     \
    if (m_console != nullptr) {                                                                              \
        m_console->call;                                                                                     \
    }

void TextOutputRegistry::setNumbering(bool on) {
    ZEB_FORWARD_TO_CONSOLE(setNumbering(on))
}
void TextOutputRegistry::typeChar(char c) {
    ZEB_FORWARD_TO_CONSOLE(typeChar(c))
}
void TextOutputRegistry::clearCommandLine() {
    ZEB_FORWARD_TO_CONSOLE(clearCommandLine())
}
void TextOutputRegistry::enterEditMode() {
    ZEB_FORWARD_TO_CONSOLE(enterEditMode())
}
void TextOutputRegistry::leaveEditMode() {
    ZEB_FORWARD_TO_CONSOLE(leaveEditMode())
}
void TextOutputRegistry::scrollOlder() {
    ZEB_FORWARD_TO_CONSOLE(scrollOlder())
}
void TextOutputRegistry::scrollNewer() {
    ZEB_FORWARD_TO_CONSOLE(scrollNewer())
}

#undef ZEB_FORWARD_TO_CONSOLE

namespace {
// Formats into a 300-byte buffer (at most 299 characters, cut on overflow); answers the
// formatter's result, the length the whole text would have had.
int formatText(char (&text)[300], const char* format, va_list args) {
    const int length = std::vsnprintf(text, sizeof text, format, args);
    if (length < 0) {
        text[0] = '\0';
    }
    return length;
}

int printXYFormatted(int column, int row, const char* format, va_list args) {
    char text[300];
    const int result = formatText(text, format, args);
    size_t length = std::strlen(text);
    while (length > 0 && text[length - 1] == '\n') {
        text[--length] = '\0';
    }
    TextOutputRegistry::instance().printXY(column, row, text);
    return result;
}
} // namespace

int textPrintf(const char* format, ...) {
    char text[300];
    va_list args;
    va_start(args, format);
    const int result = formatText(text, format, args);
    va_end(args);
    TextOutputRegistry::instance().printText(text);
    return result;
}

int textPrintfXY(int column, int row, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = printXYFormatted(column, row, format, args);
    va_end(args);
    return result;
}

int textPrintfAt(int column, int row, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = printXYFormatted(column, row, format, args);
    va_end(args);
    return result;
}
