#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

#include "Base/Base/Source/console/ConsoleCommander.h"
#include "Base/Base/Source/console/ConsoleSession.h"
#include "tests/support/PseudoTerminal.h"

namespace {

class CountingSet : public ConsoleCommander {
public:
    CountingSet() { addCommand(1, "ping"); }
    bool runConsoleCommand() override {
        lines.push_back(restOfLine().text());
        return true;
    }
    std::vector<std::string> lines;
};

class ConsoleSessionTest : public ::testing::Test {
protected:
    void SetUp() override { ConsoleCommander::resetForTest(); }
    void TearDown() override { ConsoleCommander::resetForTest(); }
};

// The text as a terminal shows it: a backspace takes back the character before it.
std::string rendered(const std::string& bytes) {
    std::string out;
    for (char c : bytes) {
        if (c == '\b') {
            if (!out.empty()) {
                out.pop_back();
            }
        } else {
            out += c;
        }
    }
    return out;
}

std::string readAll(int fd) {
    std::string out;
    char buffer[256];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

} // namespace

TEST_F(ConsoleSessionTest, PipedInputRunsLineByLine) {
    CountingSet set;
    int input[2];
    int output[2];
    ASSERT_EQ(pipe(input), 0);
    ASSERT_EQ(pipe(output), 0);
    const std::string script = "ping one\nbogus\r\nping tw\x7fwo\nping lost\x1b\x1b[A x\n";
    ASSERT_EQ(::write(input[1], script.data(), script.size()), static_cast<ssize_t>(script.size()));
    ::close(input[1]);
    int lines = 0;
    {
        ConsoleSession session(input[0], output[1]);
        EXPECT_FALSE(session.isTerminal());
        lines = session.run();
    }
    ::close(output[1]);
    const std::string shown = readAll(output[0]);
    ::close(input[0]);
    ::close(output[0]);

    // Esc abandons "ping lost"; the up key then recalls "ping two" and " x" is typed behind.
    EXPECT_EQ(lines, 5);
    EXPECT_EQ(set.lines, (std::vector<std::string>{"one", "two", "two x"}));
    EXPECT_NE(shown.find("\nOK"), std::string::npos);
    EXPECT_NE(shown.find("\n????"), std::string::npos);
    EXPECT_NE(shown.find("\nESC"), std::string::npos);
}

TEST_F(ConsoleSessionTest, ALastLineWithoutItsLineEndStillRuns) {
    CountingSet set;
    int input[2];
    int output[2];
    ASSERT_EQ(pipe(input), 0);
    ASSERT_EQ(pipe(output), 0);
    const std::string script = "ping a\nping b";
    ASSERT_EQ(::write(input[1], script.data(), script.size()), static_cast<ssize_t>(script.size()));
    ::close(input[1]);
    int lines = 0;
    {
        ConsoleSession session(input[0], output[1]);
        lines = session.run();
    }
    ::close(output[1]);
    const std::string shown = readAll(output[0]);
    ::close(input[0]);
    ::close(output[0]);
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(set.lines, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(rendered(shown), "\n>ping a_\nOK\n>ping b_\nOK\n");
}

TEST_F(ConsoleSessionTest, TerminalInputIsReadKeyByKeyAndRestoredAfterwards) {
    CountingSet set;
    zeb::test::PseudoTerminal terminal;
    ASSERT_TRUE(terminal.ok());
    const int slave = ::open(terminal.slavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(slave, 0);
    termios before{};
    ASSERT_EQ(tcgetattr(slave, &before), 0);
    // The session must not rely on the line discipline: give it canonical mode with echo.
    termios cooked = before;
    cooked.c_lflag |= ICANON | ECHO;
    ASSERT_EQ(tcsetattr(slave, TCSANOW, &cooked), 0);

    auto session = std::make_unique<ConsoleSession>(slave, slave);
    EXPECT_TRUE(session->isTerminal());
    std::promise<int> done;
    std::thread reader([&] { done.set_value(session->run()); });

    // Keys arrive one at a time, without a line end, and the editor echoes each at once.
    ASSERT_TRUE(terminal.send("pi"));
    std::string echoed = terminal.receive(1, 2000);
    for (int i = 0; i < 20 && rendered(echoed).find("pi_") == std::string::npos; ++i) {
        echoed += terminal.receive(1, 100);
    }
    EXPECT_NE(rendered(echoed).find(">pi_"), std::string::npos) << echoed;
    ASSERT_TRUE(terminal.send("ng a\r"));
    std::string answer;
    for (int i = 0; i < 40 && answer.find("OK") == std::string::npos; ++i) {
        answer += terminal.receive(1, 100);
    }
    EXPECT_NE(answer.find("OK"), std::string::npos) << answer;
    ASSERT_TRUE(terminal.send("\x1b[A\r"));
    // The recalled line runs again: a second "OK" (the command set is read only after the
    // session thread has ended).
    std::string again;
    for (int i = 0; i < 40 && again.find("OK") == std::string::npos; ++i) {
        again += terminal.receive(1, 100);
    }
    EXPECT_NE(rendered(again).find(">ping a_"), std::string::npos) << again;

    session->stop();
    auto result = done.get_future();
    ASSERT_EQ(result.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    reader.join();
    EXPECT_EQ(result.get(), 2);
    EXPECT_EQ(set.lines, (std::vector<std::string>{"a", "a"}));
    session.reset();

    termios after{};
    ASSERT_EQ(tcgetattr(slave, &after), 0);
    EXPECT_EQ(after.c_lflag & (ICANON | ECHO), cooked.c_lflag & (ICANON | ECHO));
    ::close(slave);
}
