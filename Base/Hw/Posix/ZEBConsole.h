#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Base/Hw/Posix/Mailbox.h"
#include "Base/ZEBBasic/Source/ZEBText.h"

// Writes text at a position of a status display.
class IXYPrinter {
public:
    virtual ~IXYPrinter() = default;
    virtual void print(int column, int row, const char* text) = 0;
};

// The node's operator terminal: an Info window written at fixed positions, a Message
// window that scrolls the printed lines (the last 100 are kept) and a one-line Command
// window. Printing never blocks: lines go to the console's own task through a mailbox and
// are drawn there; a full mailbox drops the line.
class ZEBConsole : public ZEBText, public IXYPrinter {
public:
    static constexpr int kHistoryCapacity = 100;
    static constexpr int kMailSize = 310;
    static constexpr int kMailSlots = 500;
    static constexpr int kTaskPriority = 10;
    static constexpr int kTaskStackSize = 16384;
    static constexpr const char* kTaskName = "ZEBConsoleTask";

    // The process-wide console, created on first request.
    static ZEBConsole& instance();
    // Rows of the Message window for a console created afterwards (0: the default).
    static void setConsoleMessageRows(int rows);

    // A console of its own (tests); the screen driver's output must be chosen first.
    ZEBConsole();
    ~ZEBConsole() override;
    ZEBConsole(const ZEBConsole&) = delete;
    ZEBConsole& operator=(const ZEBConsole&) = delete;

    // Text output: every write is one printed line whatever the new-line flag.
    bool writeLine(const ZEBString& text, bool newline) override;
    bool writeText(const char* text, bool newline) override;
    bool writeChar(int c) override;
    bool readLine(ZEBString& line, bool keepNewline) override;
    bool readLine(char* buffer, int size, bool keepNewline) override;
    bool readChar(int& c) override;
    bool remove() override { return false; }

    // Info window.
    void print(int column, int row, const char* text) override;

    void setNumbering(bool on);
    void typeChar(char c);
    void clearCommandLine();
    void enterEditMode();
    void leaveEditMode();
    void scrollOlder();
    void scrollNewer();

    // Observers, mainly for tests.
    int infoRows() const { return m_infoRows; }
    int messageRows() const { return m_messageRows; }
    int lineWidth() const { return m_lineWidth; }
    int usedLines() const;
    int scrollOffset() const;
    int commandCursor() const;
    bool inEditMode() const { return m_editMode.load(); }
    int messageWindow() const { return m_messageWindow; }
    int commandWindow() const { return m_commandWindow; }
    int infoWindow() const { return m_infoWindow; }
    // The history from the oldest kept line to the newest, each line-width characters.
    std::vector<std::string> history() const;
    // Waits until every line accepted so far has been drawn; false after ms.
    bool waitIdle(int ms);
    // Ends the console task (the process-wide console never ends).
    void shutdown();
    // The process-table index of the console task; 0 when the console draws on a thread of
    // its own (see the constructor).
    int taskIndex() const { return m_taskIndex; }

private:
    struct TaskLink;

    void send(const char* text);
    static void taskEntry(void* argument);
    void taskBody();
    void addText(const char* text);
    bool fillLine(std::string& line, const char*& position) const;
    void redrawMessages();

    int m_infoRows;
    int m_screenWidth;
    int m_messageRows;
    int m_lineWidth;
    std::string m_blankLine;

    mutable std::mutex m_stateMutex; // history, counts, offsets, cursor
    std::deque<std::string> m_history;
    int m_usedLines = 0;
    int m_scrollOffset = 0;
    int m_commandCursor = 0;
    std::atomic<bool> m_editMode{false};
    bool m_numbering = false;
    std::int32_t m_lineCounter = 0;

    int m_infoWindow = 0;
    int m_messageWindow = 0;
    int m_commandWindow = 0;

    OSH_Mailbox m_mailbox{};
    std::mutex m_pendingMutex;
    std::condition_variable m_pendingCv;
    int m_pending = 0;
    std::atomic<bool> m_stop{false};
    // The console task is a process of the node, created while the shell is initialised
    // and not yet started; it draws once oshStartAllProcesses lets it go. A console made
    // before the shell exists, or after the start (when a new process would wait for a
    // start that does not come again), draws on a plain thread of its own instead.
    int m_taskIndex = 0;
    std::shared_ptr<TaskLink> m_link;
    std::thread m_task;
};

// The process-wide registry of text outputs: the console always, log files when added.
// Every operation runs under the "Print" mutex.
class TextOutputRegistry {
public:
    static TextOutputRegistry& instance();

    void addTextOutput(ZEBText* output);
    void addXYPrinter(IXYPrinter* printer);
    // writeLine with new line, then flush, on every output in order.
    void printText(const char* text);
    void printText(const ZEBString& text);
    void printXY(int column, int row, const char* text);

    void setNumbering(bool on);
    void typeChar(char c);
    void clearCommandLine();
    void enterEditMode();
    void leaveEditMode();
    void scrollOlder();
    void scrollNewer();

    ZEBConsole* console() const { return m_console; }

    // A registry over the given console (tests); instance() uses ZEBConsole::instance().
    explicit TextOutputRegistry(ZEBConsole* console);

private:
    std::vector<ZEBText*> m_outputs;
    ZEBConsole* m_console;
    std::recursive_mutex m_mutex; // "Print"
    std::vector<IXYPrinter*> m_printers;
};

// The framework's formatted output: at most 299 characters (cut on overflow) to every text
// output. Answers the formatter's result: the length of the whole text, which may exceed 299.
int textPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same at a position of the status displays; trailing line feeds are removed.
int textPrintfAt(int column, int row, const char* format, ...) __attribute__((format(printf, 3, 4)));
// Older name of textPrintfAt.
int textPrintfXY(int column, int row, const char* format, ...) __attribute__((format(printf, 3, 4)));
