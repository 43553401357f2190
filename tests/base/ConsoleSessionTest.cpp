#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "Base/Base/Source/console/ConsoleCommander.h"
#include "Base/Base/Source/console/ConsoleSession.h"
#include "tests/base/ConsoleTestSupport.h"
#include "tests/support/PseudoTerminal.h"

namespace {

using zeb::test::openCookedTerminal;
using zeb::test::readAll;
using zeb::test::receiveUntilShown;
using zeb::test::rendered;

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

// What a session over pipes did with a script it read to the end.
struct PipedRun {
    int lines = 0;
    std::string shown;
    bool terminal = true;
};

void runOverPipes(const std::string& script, PipedRun& piped) {
    int input[2];
    int output[2];
    ASSERT_EQ(pipe(input), 0);
    ASSERT_EQ(pipe(output), 0);
    ASSERT_EQ(::write(input[1], script.data(), script.size()), static_cast<ssize_t>(script.size()));
    ::close(input[1]);
    {
        ConsoleSession session(input[0], output[1]);
        piped.terminal = session.isTerminal();
        piped.lines = session.run();
    }
    ::close(output[1]);
    piped.shown = readAll(output[0]);
    ::close(input[0]);
    ::close(output[0]);
}

} // namespace

TEST_F(ConsoleSessionTest, PipedInputRunsLineByLine) {
    CountingSet set;
    PipedRun piped;
    ASSERT_NO_FATAL_FAILURE(runOverPipes("ping one\nbogus\r\nping tw\x7fwo\nping lost\x1b\x1b[A x\n", piped));
    EXPECT_FALSE(piped.terminal);

    // Esc abandons "ping lost"; the up key then recalls "ping two" and " x" is typed behind.
    EXPECT_EQ(piped.lines, 5);
    EXPECT_EQ(set.lines, (std::vector<std::string>{"one", "two", "two x"}));
    EXPECT_NE(piped.shown.find("\nOK"), std::string::npos);
    EXPECT_NE(piped.shown.find("\n????"), std::string::npos);
    EXPECT_NE(piped.shown.find("\nESC"), std::string::npos);
}

TEST_F(ConsoleSessionTest, ALastLineWithoutItsLineEndStillRuns) {
    CountingSet set;
    PipedRun piped;
    ASSERT_NO_FATAL_FAILURE(runOverPipes("ping a\nping b", piped));
    EXPECT_EQ(piped.lines, 2);
    EXPECT_EQ(set.lines, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(rendered(piped.shown), "\n>ping a_\nOK\n>ping b_\nOK\n");
}

TEST_F(ConsoleSessionTest, TerminalInputIsReadKeyByKeyAndRestoredAfterwards) {
    CountingSet set;
    zeb::test::PseudoTerminal terminal;
    ASSERT_TRUE(terminal.ok());
    // The session must not rely on the line discipline: give it canonical mode with echo.
    termios cooked{};
    const int slave = openCookedTerminal(terminal, cooked);
    ASSERT_GE(slave, 0);

    auto session = std::make_unique<ConsoleSession>(slave, slave);
    EXPECT_TRUE(session->isTerminal());
    std::promise<int> done;
    std::thread reader([&] { done.set_value(session->run()); });

    // Keys arrive one at a time, without a line end, and the editor echoes each at once.
    ASSERT_TRUE(terminal.send("pi"));
    const std::string echoed = receiveUntilShown(terminal, ">pi_", std::chrono::seconds(5));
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
