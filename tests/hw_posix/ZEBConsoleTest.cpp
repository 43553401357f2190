#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "Base/Hw/Posix/Cprin.h"
#include "Base/Hw/Posix/OsShell.h"
#include "Base/Hw/Posix/ZEBConsole.h"
#include "Base/ZEBBasic/Source/ZEBString.h"
#include "tests/support/AssertReportRecorder.h"
#include "tests/support/PseudoTerminal.h"

using zeb::test::AssertReportRecorder;

namespace {
std::string rowText(int row) {
    char text[CPR_SCREEN_COLUMNS + 1];
    cprRowText(row, text);
    return text;
}

// Reads what is available from fd within ms.
std::string drain(int fd, int ms) {
    std::string out;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0) {
            return out;
        }
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            return out;
        }
        out.append(buffer, static_cast<size_t>(n));
        ms = 50;
    }
}

// A console printing plain lines into a pipe.
class PlainConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::pipe2(m_pipe, O_CLOEXEC), 0);
        cprResetForTest();
        cprSetOutput(m_pipe[1], 0);
    }
    void TearDown() override {
        ZEBConsole::setConsoleMessageRows(0);
        cprResetForTest();
        ::close(m_pipe[0]);
        ::close(m_pipe[1]);
    }
    int readEnd() const { return m_pipe[0]; }
    AssertReportRecorder asserts;

private:
    int m_pipe[2] = {-1, -1};
};

class RecordingText : public WriteOnlyText {
public:
    bool writeLine(const ZEBString& text, bool newline) override {
        lines.push_back(std::string(text.text()) + (newline ? "|nl" : ""));
        return true;
    }
    bool writeText(const char* text, bool) override {
        lines.emplace_back(text);
        return true;
    }
    bool writeChar(int) override { return true; }
    void flush() override { ++flushes; }
    std::vector<std::string> lines;
    int flushes = 0;
};

class RecordingPrinter : public IXYPrinter {
public:
    void print(int column, int row, const char* text) override {
        calls.push_back(std::to_string(column) + "," + std::to_string(row) + ":" + text);
    }
    std::vector<std::string> calls;
};
} // namespace

TEST_F(PlainConsoleTest, LayoutOfTheThreeWindows) {
    ZEBConsole console;
    EXPECT_EQ(console.infoRows(), 11);
    EXPECT_EQ(console.messageRows(), 7);
    int column = -1;
    int row = -1;
    ASSERT_TRUE(cprWindowOrigin(console.messageWindow(), column, row));
    EXPECT_EQ(row, 13);
    ASSERT_TRUE(cprWindowOrigin(console.commandWindow(), column, row));
    EXPECT_EQ(row, 22);
    EXPECT_EQ(cprCellAt(0, 0), 218);
    EXPECT_EQ(cprCellAt(79, 0), 191);
    EXPECT_EQ(cprCellAt(0, 12), 192);
    EXPECT_EQ(cprCellAt(79, 24), 217);
    EXPECT_EQ(cprCellAt(1, 0), 196);
    EXPECT_EQ(cprCellAt(0, 5), 179);
    EXPECT_EQ(rowText(0).substr(2, 4), "Info");
    EXPECT_EQ(rowText(13).substr(2, 9), "Message :");
    EXPECT_EQ(rowText(22).substr(2, 9), "Command :");
    console.shutdown();
}

TEST_F(PlainConsoleTest, RequestedMessageRowsShareTheInfoRows) {
    ZEBConsole::setConsoleMessageRows(12);
    ZEBConsole console;
    EXPECT_EQ(console.messageRows(), 12);
    EXPECT_EQ(console.infoRows(), 6);
    int column = -1;
    int row = -1;
    ASSERT_TRUE(cprWindowOrigin(console.messageWindow(), column, row));
    EXPECT_EQ(row, 8);
    ASSERT_TRUE(cprWindowOrigin(console.commandWindow(), column, row));
    EXPECT_EQ(row, 22);
    console.shutdown();

    // A request that leaves no Info window is ignored.
    cprResetForTest();
    cprSetOutput(readEnd(), 0);
    ZEBConsole::setConsoleMessageRows(18);
    ZEBConsole other;
    EXPECT_EQ(other.messageRows(), 7);
}

TEST_F(PlainConsoleTest, LongTextsWrapAndLineFeedsBecomeBlanks) {
    ZEBConsole console;
    const std::string text = std::string(75, 'a') + std::string(75, 'b') + std::string(10, 'c');
    console.writeText(text.c_str(), true);
    console.writeLine(ZEBString("one\ntwo"), false);
    ASSERT_TRUE(console.waitIdle(3000));
    const auto h = console.history();
    ASSERT_EQ(h.size(), 100u);
    EXPECT_EQ(h[96], std::string(75, 'a'));
    EXPECT_EQ(h[97], std::string(75, 'b'));
    EXPECT_EQ(h[98], std::string(10, 'c') + std::string(65, ' '));
    EXPECT_EQ(h[99].substr(0, 8), "one two ");
    EXPECT_EQ(console.usedLines(), 4);
    // The newest line sits at the bottom of the Message window (screen row 20).
    EXPECT_EQ(rowText(20).substr(1, 7), "one two");
    EXPECT_EQ(rowText(19).substr(1, 10), std::string(10, 'c'));

    // Plain output: one line per printed text.
    EXPECT_EQ(drain(readEnd(), 500), text + "\n" + "one\ntwo\n");
    console.shutdown();
}

TEST_F(PlainConsoleTest, NumberingRestartsAfter999) {
    ZEBConsole console;
    console.writeText("unnumbered", true); // counted all the same
    console.setNumbering(true);
    for (int i = 2; i <= 1000; ++i) { // lines 2 to 1000
        console.writeText("x", true);
        if (i % 100 == 0) {
            ASSERT_TRUE(console.waitIdle(5000));
        }
    }
    ASSERT_TRUE(console.waitIdle(5000));
    const auto h = console.history();
    EXPECT_EQ(h[97].substr(0, 6), "998:x ");
    EXPECT_EQ(h[98].substr(0, 6), "999:x ");
    EXPECT_EQ(h[99].substr(0, 4), "1:x ");
    console.shutdown();
}

TEST_F(PlainConsoleTest, ScrollingStaysWithinTheKeptLines) {
    ZEBConsole console;
    for (int i = 0; i < 5; ++i) {
        console.writeText(("line " + std::to_string(i)).c_str(), true);
    }
    ASSERT_TRUE(console.waitIdle(3000));
    console.scrollOlder(); // 5 lines do not fill 7 rows
    console.scrollNewer();
    EXPECT_EQ(console.scrollOffset(), 0);
    for (int i = 5; i < 10; ++i) {
        console.writeText(("line " + std::to_string(i)).c_str(), true);
    }
    ASSERT_TRUE(console.waitIdle(3000));
    for (int i = 0; i < 5; ++i) {
        console.scrollOlder();
    }
    EXPECT_EQ(console.scrollOffset(), 3);
    EXPECT_EQ(rowText(14).substr(1, 6), "line 0");
    EXPECT_EQ(rowText(20).substr(1, 6), "line 6");
    console.scrollNewer();
    EXPECT_EQ(console.scrollOffset(), 2);
    EXPECT_EQ(rowText(20).substr(1, 6), "line 7");
    console.shutdown();
}

TEST_F(PlainConsoleTest, CommandLineEditing) {
    ZEBConsole console;
    console.typeChar(8); // backspace at column 0
    EXPECT_EQ(console.commandCursor(), 0);
    console.typeChar('a');
    console.typeChar('b');
    EXPECT_EQ(rowText(23).substr(1, 2), "ab");
    console.typeChar(8);
    EXPECT_EQ(console.commandCursor(), 1);
    EXPECT_EQ(rowText(23).substr(1, 2), "a ");
    console.clearCommandLine();
    EXPECT_EQ(console.commandCursor(), 0);
    EXPECT_EQ(rowText(23).substr(1, 75), std::string(75, ' '));
    console.shutdown();
}

TEST_F(PlainConsoleTest, EditModeHoldsLinesUntilLeft) {
    ZEBConsole console;
    console.writeText("before", true);
    ASSERT_TRUE(console.waitIdle(3000));
    console.enterEditMode();
    EXPECT_TRUE(console.inEditMode());
    EXPECT_EQ(rowText(23).substr(1, 24), "Message Window Edit Mode");
    console.writeText("first", true);
    console.writeText("second", true);
    EXPECT_FALSE(console.waitIdle(300)); // held while the window is frozen
    EXPECT_EQ(console.usedLines(), 1);
    console.leaveEditMode();
    ASSERT_TRUE(console.waitIdle(3000));
    const auto h = console.history();
    EXPECT_EQ(h[98].substr(0, 6), "first ");
    EXPECT_EQ(h[99].substr(0, 7), "second ");
    EXPECT_EQ(rowText(23).substr(1, 24), std::string(24, ' '));
    console.shutdown();
}

TEST_F(PlainConsoleTest, RegistryReachesEveryOutputAndPrinter) {
    ZEBConsole console;
    TextOutputRegistry registry(&console);
    RecordingText file;
    RecordingPrinter printer;
    registry.addTextOutput(&file);
    registry.addXYPrinter(&printer);
    registry.printText("status ok");
    registry.printXY(3, 2, "42%");
    ASSERT_TRUE(console.waitIdle(3000));
    EXPECT_EQ(file.lines, std::vector<std::string>{"status ok|nl"});
    EXPECT_EQ(file.flushes, 1);
    EXPECT_EQ(printer.calls, std::vector<std::string>{"3,2:42%"});
    EXPECT_EQ(rowText(3).substr(4, 3), "42%"); // inside the Info box
    EXPECT_EQ(console.history().back().substr(0, 9), "status ok");
    registry.typeChar('q');
    EXPECT_EQ(console.commandCursor(), 1);
    console.shutdown();
}

TEST_F(PlainConsoleTest, WindowLimitAndLamps) {
    cprInitScreen();
    for (int i = 0; i < CPR_MAX_WINDOWS; ++i) {
        EXPECT_EQ(cprCreateWindow(0, i * 2, 10, i * 2 + 1, "w"), i);
    }
    EXPECT_EQ(cprCreateWindow(20, 0, 30, 3, "eleventh"), 0);
    EXPECT_EQ(asserts.count(), 1);
    EXPECT_EQ(cprCellAt(20, 0), ' ');

    cprSetLamp(0, true);
    cprToggleLamp(2);
    cprSetLamp(7, true);
    EXPECT_EQ(cprCellAt(79, 3), '@');
    EXPECT_EQ(cprCellAt(79, 2), ' ');
    EXPECT_EQ(cprCellAt(79, 1), '@');
    cprToggleLamp(0);
    EXPECT_EQ(cprCellAt(79, 3), ' ');
}

// The console task is a node process when the console is made during start-up: it draws
// from the start on. A console made after the start, or before the shell exists, draws at
// once on its own thread.
TEST_F(PlainConsoleTest, ConsoleTaskIsANodeProcessUntilTheStart) {
    oshResetForTest();
    oshSetQuiet(true);
    ASSERT_NE(osShellInit("consoletask", false), 0);
    {
        ZEBConsole early;
        ASSERT_NE(early.taskIndex(), 0);
        OSH_ProcessEntry entry;
        ASSERT_TRUE(oshProcessEntry(early.taskIndex(), entry));
        EXPECT_STREQ(entry.name, "ZEBConsoleTask");
        EXPECT_EQ(entry.priority, 10);
        EXPECT_EQ(entry.startSequence, 0);
        early.writeText("queued before the start", true);
        EXPECT_FALSE(early.waitIdle(100)); // nothing is drawn while the task waits
        oshStartAllProcesses();
        ASSERT_TRUE(early.waitIdle(5000));
        EXPECT_EQ(early.history().back().substr(0, 23), "queued before the start");

        ZEBConsole late;
        EXPECT_EQ(late.taskIndex(), 0);
        late.writeText("after the start", true);
        ASSERT_TRUE(late.waitIdle(5000));
        EXPECT_EQ(late.history().back().substr(0, 15), "after the start");
        late.shutdown();
        early.shutdown();
    }
    // A console gone before the start: its task, let go later, ends without touching it.
    oshResetForTest();
    ASSERT_NE(osShellInit("consoletask2", false), 0);
    auto* gone = new ZEBConsole();
    const int index = gone->taskIndex();
    ASSERT_NE(index, 0);
    delete gone;
    oshStartAllProcesses();
    OSH_ProcessEntry entry;
    ASSERT_TRUE(oshProcessEntry(index, entry));
    EXPECT_GT(entry.startSequence, 0);
    oshResetForTest();
}

TEST(TerminalConsole, DrawsWithCursorPositioningOnATerminal) {
    zeb::test::PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    const int out = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(out, 0);
    cprResetForTest();
    cprSetOutput(out, -1); // decided by isatty
    EXPECT_TRUE(cprAnsiOutput());
    {
        ZEBConsole console;
        console.writeText("hello terminal", true);
        ASSERT_TRUE(console.waitIdle(3000));
        const std::string drawn = pty.receive(1 << 20, 500);
        EXPECT_NE(drawn.find("\x1b[?25l"), std::string::npos);
        EXPECT_NE(drawn.find("\u250C"), std::string::npos);
        EXPECT_NE(drawn.find("\x1b[21;2Hhello terminal"), std::string::npos);
        console.shutdown();
    }
    cprResetForTest();
    ::close(out);
}
