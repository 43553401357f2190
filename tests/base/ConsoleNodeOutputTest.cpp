// The output of a node's own console session: finished editor lines and answers go, in order,
// through the framework's text output; typed characters are shown on the input terminal or
// in the console screen's Command window.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <vector>

#include "Base/Base/Source/console/ConsoleCommander.h"
#include "Base/Base/Source/console/ConsoleOutput.h"
#include "Base/Hw/Posix/Cprin.h"
#include "Base/Hw/Posix/TextPrint.h"
#include "Base/Hw/Posix/ZEBConsole.h"
#include "Base/ZEBBasic/Source/ZEBText.h"
#include "tests/base/ConsoleTestSupport.h"

namespace {

using zeb::test::readAll;
using zeb::test::rendered;

// Every line the framework's text output prints; registered for the rest of the process
// (the registry keeps its outputs).
class PrintedLines : public WriteOnlyText {
public:
    bool writeLine(const ZEBString& text, bool newline) override { return writeText(text.text(), newline); }
    bool writeText(const char* text, bool) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.emplace_back(text);
        return true;
    }
    bool writeChar(int) override { return true; }
    std::vector<std::string> take() {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> lines;
        lines.swap(m_lines);
        return lines;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

PrintedLines& printed() {
    static PrintedLines* lines = [] {
        auto* sink = new PrintedLines();
        TextOutputRegistry::instance().addTextOutput(sink);
        return sink;
    }();
    return *lines;
}

class PingSet : public ConsoleCommander {
public:
    PingSet() { addCommand(1, "ping"); }
    bool runConsoleCommand() override {
        consolePrint("pong %s", restOfLine().text());
        return true;
    }
};

// Keys as a typist gives them, each line ended with Enter, then the next prompt.
void type(const std::string& keys) {
    for (char c : keys) {
        if (ConsoleCommander::keyEntry(c == '\n' ? ConsoleCommander::kKeyEnter
                                                 : static_cast<unsigned char>(c))) {
            ConsoleCommander::showPrompt();
        }
    }
}

class NodeConsoleOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ConsoleCommander::resetForTest();
        m_null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        ASSERT_GE(m_null, 0);
    }
    void TearDown() override {
        setConsoleOutput(nullptr);
        ConsoleCommander::resetForTest();
        cprSetOutput(STDOUT_FILENO, -1);
        ::close(m_null);
    }
    int m_null = -1;
};

// The console screen is drawn: keys go to its Command window.
class NodeConsoleScreenTest : public NodeConsoleOutputTest {
protected:
    void SetUp() override {
        NodeConsoleOutputTest::SetUp();
        m_console = TextOutputRegistry::instance().console();
        ASSERT_NE(m_console, nullptr);
        if (!cprWindowOrigin(m_console->commandWindow(), m_left, m_top)) {
            GTEST_SKIP() << "the console's windows were reset by an earlier test of this process";
        }
        cprSetOutput(m_null, 1);
    }
    // The Command window's line, from its first column inside the frame.
    std::string commandLine() const {
        char row[81];
        cprRowText(m_top + 1, row);
        return std::string(row).substr(static_cast<std::size_t>(m_left + 1));
    }
    ZEBConsole* m_console = nullptr;
    int m_left = 0;
    int m_top = 0;
};

} // namespace

TEST_F(NodeConsoleOutputTest, WithoutAScreenLinesGoOutInOrderAndTheTerminalSeesTheKeys) {
    // Plain lines (no screen is drawn); the typed keys are echoed to a stand-in terminal.
    cprSetOutput(m_null, 0);
    printed().take();
    int echo[2];
    ASSERT_EQ(::pipe2(echo, O_CLOEXEC | O_NONBLOCK), 0);
    PingSet set;
    NodeConsoleOutput out(echo[1]);
    ASSERT_FALSE(out.drawsOnScreen());
    setConsoleOutput(&out);

    ConsoleCommander::showPrompt();
    type("pimg\b\bng x\n");
    const std::string shown = readAll(echo[0]);
    type("nope\n");
    out.endSession();

    // Answers never overtake the line that asked; the prompt nobody typed at is dropped.
    EXPECT_EQ(printed().take(), (std::vector<std::string>{">ping x_", "pong x", "OK", ">nope_", "????"}));
    // The terminal saw each key at once, backspaces taking characters back, and the line
    // taken away when its printed copy went out.
    const std::size_t erased = shown.find("\r\x1b[K");
    ASSERT_NE(erased, std::string::npos) << shown;
    EXPECT_EQ(rendered(shown.substr(0, erased)), ">ping x_");
    ::close(echo[0]);
    ::close(echo[1]);
}

TEST_F(NodeConsoleOutputTest, AnInputThatEndsAtOnceLeavesNoTrace) {
    cprSetOutput(m_null, 0);
    printed().take();
    NodeConsoleOutput out(-1);
    setConsoleOutput(&out);
    ConsoleCommander::showPrompt();
    out.endSession();
    EXPECT_TRUE(printed().take().empty());
}

TEST_F(NodeConsoleScreenTest, OnTheScreenKeysGoToTheCommandWindowAndLinesToTheMessages) {
    PingSet set;
    NodeConsoleOutput out(-1);
    ASSERT_TRUE(out.drawsOnScreen());
    setConsoleOutput(&out);

    ConsoleCommander::showPrompt();
    type("pinx\bg y");
    EXPECT_EQ(commandLine().substr(0, 9), ">ping y_ ");
    type("\n");
    // The finished line left the Command window for the Message window, with its answer.
    EXPECT_EQ(commandLine().substr(0, 3), ">_ ");
    ASSERT_TRUE(m_console->waitIdle(5000));
    const std::vector<std::string> history = m_console->history();
    ASSERT_GE(history.size(), 3u);
    const auto trimmed = [](std::string line) { return line.erase(line.find_last_not_of(' ') + 1); };
    EXPECT_EQ(trimmed(history[history.size() - 3]), ">ping y_");
    EXPECT_EQ(trimmed(history[history.size() - 2]), "pong y");
    EXPECT_EQ(trimmed(history[history.size() - 1]), "OK");
}

TEST_F(NodeConsoleScreenTest, CtrlRFreezesTheMessagesForReadingBack) {
    NodeConsoleOutput out(-1);
    setConsoleOutput(&out);
    for (int i = 0; i < m_console->messageRows() + 3; ++i) {
        textPrintf("line %d", i);
    }
    ASSERT_TRUE(m_console->waitIdle(5000));
    ConsoleCommander::showPrompt();
    type("ab");
    const int keyBefore = ConsoleCommander::editLine().length();

    EXPECT_FALSE(out.takeKey('x'));
    ASSERT_TRUE(out.takeKey(18));
    EXPECT_TRUE(m_console->inEditMode());
    EXPECT_EQ(commandLine().rfind("Message Window Edit Mode", 0), 0u) << commandLine();
    const struct {
        int key;
        int offset;
    } steps[] = {{ConsoleCommander::kKeyOlder, 1},
                 {ConsoleCommander::kKeyOlder, 2},
                 {ConsoleCommander::kKeyNewer, 1},
                 {'x', 1}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.key);
        EXPECT_TRUE(out.takeKey(step.key));
        EXPECT_EQ(m_console->scrollOffset(), step.offset);
    }
    // Nothing typed while reading back reached the line being edited.
    EXPECT_EQ(ConsoleCommander::editLine().length(), keyBefore);
    EXPECT_TRUE(out.takeKey(ConsoleCommander::kKeyEscape));
    EXPECT_FALSE(m_console->inEditMode());
    EXPECT_EQ(m_console->scrollOffset(), 0);
    EXPECT_EQ(commandLine().substr(0, 5), ">ab_ ");
}
